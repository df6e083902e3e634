/*
 * Writes the bytes to a neighbouring file, "a.wav.part" for "a.wav", and renames it over the
 * target after the stream has closed.
 */
#include "AtomicFile.h"

#include <fstream>

#include "SynthError.h"

namespace synth {

void WriteFileAtomically(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::path temporary = path;
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            throw SynthError(path.string() + ": cannot write the file");
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        // Overwriting `error` loses nothing, as the message does not use it.
        std::filesystem::remove(temporary, error);
        throw SynthError(path.string() + ": cannot write the file");
    }
}

}
