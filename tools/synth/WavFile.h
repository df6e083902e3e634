#pragma once
// 16-bit mono PCM WAV files at kSampleRate. Floats map full scale 1.0 to 32767; values
// beyond it are clamped (the renderers never produce any).
#include <cstdint>
#include <filesystem>
#include <vector>

namespace synth {

class WavFile {
public:
    // Writes through a temporary file renamed into place, so a failed write leaves any
    // earlier file at `path` as it was. Throws SynthError when the file cannot be written.
    static void Write(const std::filesystem::path& path, const std::vector<float>& samples);
    // Reads a file written by Write (16-bit mono PCM); throws SynthError on anything else.
    static std::vector<float> Read(const std::filesystem::path& path);

    static std::int16_t ToPcm(float sample);
};

}
