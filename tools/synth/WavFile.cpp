/*
 * Writes and reads 16-bit mono WAV files, building or loading the whole file as one byte string.
 * The Put and Get helpers fix the byte order to little-endian, whatever the machine uses. Read
 * walks the chunks in order and skips unknown ones, but needs a matching "fmt " chunk before
 * "data".
 */
#include "WavFile.h"

#include "AtomicFile.h"
#include "SampleRate.h"
#include "SynthError.h"

#include <cmath>
#include <cstring>
#include <fstream>

namespace synth {

namespace {

void Put32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xff);
}

void Put16(std::string& out, std::uint16_t v)
{
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>(v >> 8);
}

// Starts with the highest byte, the last in the file. The cast to unsigned char stops bytes above
// 127 from spreading their sign; the caller checks the bounds.
std::uint32_t Get32(const std::string& in, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(in[at + i]);
    return v;
}

std::uint16_t Get16(const std::string& in, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(in[at]) | (static_cast<unsigned char>(in[at + 1]) << 8));
}

}

// Limits both sides to 32767, so the scale is symmetric and -32768 is never written. 0.5 becomes
// 16383.5 and rounds to 16384.
std::int16_t WavFile::ToPcm(float sample)
{
    double scaled = std::round(static_cast<double>(sample) * 32767.0);
    if (scaled > 32767.0)
        scaled = 32767.0;
    if (scaled < -32767.0)
        scaled = -32767.0;
    return static_cast<std::int16_t>(scaled);
}

void WavFile::Write(const std::filesystem::path& path, const std::vector<float>& samples)
{
    auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string bytes;
    bytes.reserve(44 + dataBytes);
    bytes += "RIFF";
    // Counts all bytes after this field: 4 for "WAVE", 24 for the format chunk, 8 for the data
    // chunk's header, then the samples.
    Put32(bytes, 36 + dataBytes);
    bytes += "WAVEfmt ";
    Put32(bytes, 16);
    Put16(bytes, 1); // PCM
    Put16(bytes, 1); // mono
    Put32(bytes, kSampleRate);
    // Bytes per second, then bytes per sample frame and bits per sample; all three follow from
    // 16-bit mono and must change together with it.
    Put32(bytes, kSampleRate * 2);
    Put16(bytes, 2);
    Put16(bytes, 16);
    bytes += "data";
    Put32(bytes, dataBytes);
    for (float s : samples)
        Put16(bytes, static_cast<std::uint16_t>(ToPcm(s)));

    WriteFileAtomically(path, bytes);
}

std::vector<float> WavFile::Read(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw SynthError(path.string() + ": cannot read the file");
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        throw SynthError(path.string() + ": not a WAV file");
    bool formatOk = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        std::string id = bytes.substr(at, 4);
        std::uint32_t size = Get32(bytes, at + 4);
        std::size_t body = at + 8;
        // Checked before anything in the body is read, so a cut-off file throws instead of reading
        // past the end.
        if (body + size > bytes.size())
            throw SynthError(path.string() + ": chunk '" + id + "' runs past the end");
        if (id == "fmt ") {
            // The size test comes first so that the field at offset 14 is sure to lie inside the
            // chunk.
            formatOk = size >= 16 && Get16(bytes, body) == 1 && Get16(bytes, body + 2) == 1 &&
                       Get32(bytes, body + 4) == kSampleRate && Get16(bytes, body + 14) == 16;
        } else if (id == "data") {
            if (!formatOk)
                throw SynthError(path.string() + ": not 16-bit mono PCM at " + std::to_string(kSampleRate) + " Hz");
            std::vector<float> samples(size / 2);
            // Divides by the factor that ToPcm multiplies by, so full scale comes back as exactly
            // 1.0.
            for (std::size_t i = 0; i < samples.size(); ++i)
                samples[i] = static_cast<float>(static_cast<std::int16_t>(Get16(bytes, body + 2 * i)) / 32767.0);
            return samples;
        }
        // Chunks are padded to an even length, and the size does not include the pad byte: a body
        // of 5 bytes takes up 6.
        at = body + size + (size & 1);
    }
    throw SynthError(path.string() + ": no sample data");
}

}
