/*
 * Turns the bytes of a WAV file into 16-bit samples. ParseWav checks the outer header, then walks
 * the chunks: ReadFormat validates "fmt " and fills a Format, and the first "data" chunk is
 * converted with it and ends the walk. Bounds are checked in ParseWav before a chunk's body is
 * read, so the helpers rely on the sizes they are given.
 */
#include "platform/audio/WavReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ct {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Builds the value byte by byte, so neither the host's byte order nor the pointer's alignment
// matters: bytes 34 12 (hex) give 0x1234.
uint16_t U16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t U32(const unsigned char* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

int16_t FromFloat(float f) {
    if (!(f == f)) return 0;  // NaN
    // Clamping comes before scaling so the result fits 16 bits: 1 gives 32767, -1 gives -32767,
    // and 2 also gives 32767.
    f = std::clamp(f, -1.f, 1.f);
    return int16_t(std::lround(f * 32767.f));
}

// Once ReadFormat has returned true, channels is 1 or 2, bits is a multiple of 8 and blockAlign is
// not zero, which the divisions in ParseWav need.
struct Format {
    uint16_t tag = 0;
    int channels = 0;
    uint32_t rate = 0;
    int bits = 0;
    int blockAlign = 0;
};

// Fills `f` before checking it, so its values count only when the result is true.
bool ReadFormat(const unsigned char* p, uint32_t size, const std::string& file, Format& f, std::string& error) {
    if (size < 16) {
        error = file + ": the \"fmt \" chunk is " + std::to_string(size) + " bytes, shorter than the 16 it needs";
        return false;
    }
    f.tag = U16(p);
    f.channels = U16(p + 2);
    f.rate = U32(p + 4);
    f.blockAlign = U16(p + 12);
    f.bits = U16(p + 14);
    // The real encoding replaces the tag here, so the checks below and Convert treat such a file
    // like a plain one.
    if (f.tag == kFormatExtensible) {
        if (size < 40) {
            error = file + ": the extensible \"fmt \" chunk is " + std::to_string(size) + " bytes, shorter than 40";
            return false;
        }
        // The sub-format GUID starts with the plain format tag.
        f.tag = U16(p + 24);
    }
    if (f.tag != kFormatPcm && f.tag != kFormatFloat) {
        error = file + ": encoding " + std::to_string(f.tag) + " is not supported (only PCM and 32-bit float)";
        return false;
    }
    if (f.channels != 1 && f.channels != 2) {
        error = file + ": " + std::to_string(f.channels) + " channels; only mono and stereo clips are supported";
        return false;
    }
    // The upper limit also keeps the later cast of the rate to int in range.
    if (f.rate == 0 || f.rate > 384000) {
        error = file + ": sample rate " + std::to_string(f.rate) + " is out of range";
        return false;
    }
    bool bitsOk = f.tag == kFormatFloat ? f.bits == 32 : (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
    if (!bitsOk) {
        error = file + ": " + std::to_string(f.bits) + " bits per sample is not supported";
        return false;
    }
    // Convert steps by bits / 8 bytes, so samples must be packed without padding. Stereo at 24
    // bits needs 2 * 24 / 8 = 6; a file that stores those samples in 4-byte slots has 8 and is
    // refused.
    if (f.blockAlign != f.channels * f.bits / 8) {
        error = file + ": block size " + std::to_string(f.blockAlign) + " does not match " +
                std::to_string(f.channels) + " channels of " + std::to_string(f.bits) + " bits";
        return false;
    }
    return true;
}

// `count` is the number of samples over all channels, and their interleaved order is kept.
void Convert(const unsigned char* p, size_t count, const Format& f, std::vector<int16_t>& out) {
    out.resize(count);
    for (size_t i = 0; i < count; ++i) {
        switch (f.bits) {
        // Silence is 128 in unsigned 8-bit data: 128 becomes 0, 0 becomes -32768 and 255 becomes
        // 32512.
        case 8: out[i] = int16_t((int(p[i]) - 128) * 256); break;
        case 16: out[i] = int16_t(U16(p + 2 * i)); break;
        // Skips the lowest byte and reads the upper two: 56 34 12 (hex) becomes 0x1234. The rest
        // is cut off, not rounded; the 32-bit integer case below does the same with two bytes.
        case 24: out[i] = int16_t(U16(p + 3 * i + 1)); break;
        default:
            if (f.tag == kFormatFloat) {
                uint32_t bits = U32(p + 4 * i);
                float v;
                std::memcpy(&v, &bits, sizeof v);
                out[i] = FromFloat(v);
            } else {
                out[i] = int16_t(U16(p + 4 * i + 2));
            }
        }
    }
}

} // namespace

// Leaves `out` as it was on failure, because it is written only after the last check has passed.
bool ParseWav(std::string_view bytes, const std::string& file, WavData& out, std::string& error) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        error = file + ": not a WAV file (no RIFF/WAVE header)";
        return false;
    }
    // The stored size leaves out the first 8 bytes. The sum is made in 64 bits so that a huge size
    // cannot wrap round and pass the check; bytes after riffEnd are ignored.
    const uint64_t riffEnd = uint64_t(U32(data + 4)) + 8;
    if (riffEnd > size) {
        error = file + ": truncated: the header says " + std::to_string(riffEnd) + " bytes, the file has " +
                std::to_string(size);
        return false;
    }

    Format format;
    bool haveFormat = false;
    size_t pos = 12;
    // A chunk header takes 8 bytes; a shorter rest at the end is ignored.
    while (pos + 8 <= riffEnd) {
        const unsigned char* chunk = data + pos;
        const uint32_t chunkSize = U32(chunk + 4);
        const size_t body = pos + 8;
        if (uint64_t(body) + chunkSize > riffEnd) {
            error = file + ": truncated: chunk \"" + std::string(reinterpret_cast<const char*>(chunk), 4) +
                    "\" claims " + std::to_string(chunkSize) + " bytes, " + std::to_string(riffEnd - body) +
                    " remain";
            return false;
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (!ReadFormat(data + body, chunkSize, file, format, error)) return false;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                error = file + ": the \"data\" chunk comes before any \"fmt \" chunk";
                return false;
            }
            // With 4-byte frames, 10 bytes leave 2 over and are refused. An empty chunk passes and
            // gives no samples.
            if (chunkSize % uint32_t(format.blockAlign) != 0) {
                error = file + ": the \"data\" chunk holds " + std::to_string(chunkSize) +
                        " bytes, not a whole number of " + std::to_string(format.blockAlign) + "-byte frames";
                return false;
            }
            out.channels = format.channels;
            out.sampleRate = int(format.rate);
            out.bitsPerSample = format.bits;
            // Divides by the bytes of one sample, not of one frame: 12 bytes of 24-bit stereo are
            // 4 samples, or 2 frames.
            Convert(data + body, chunkSize / uint32_t(format.bits / 8), format, out.samples);
            return true;
        }
        // An odd chunk is followed by one pad byte its size does not count: a body at 20 with size
        // 5 puts the next chunk at 26.
        pos = body + chunkSize + (chunkSize & 1u);
    }
    error = file + (haveFormat ? ": no \"data\" chunk" : ": no \"fmt \" chunk");
    return false;
}

} // namespace ct
