#pragma once
// WavReader: the RIFF/WAVE files that clips load from.
//
// Accepted: PCM with 8, 16, 24 or 32 bits per sample, 32-bit IEEE float, and the
// "extensible" header carrying either of those; 1 or 2 channels. Everything is
// converted to 16-bit samples (8-bit WAV is unsigned and is re-centred; wider
// samples keep their top 16 bits; floats are clipped to -1..1). Chunks other
// than "fmt " and "data" are skipped, odd-sized chunks are padded as RIFF wants.
//
// Rejected, with a message that starts with the file's name: not RIFF/WAVE, a
// file shorter than its headers say (truncated), no "fmt " or no "data" chunk,
// other encodings (compressed formats), more than 2 channels, a zero sample
// rate, a data chunk that is not a whole number of sample frames.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ct {

struct WavData {
    int channels = 0;
    int sampleRate = 0;
    /// As stored in the file (8, 16, 24 or 32).
    int bitsPerSample = 0;
    /// Interleaved, converted to 16 bits.
    std::vector<int16_t> samples;
};

/// Parses a whole file's bytes. False with `error` ("<file>: ...") when malformed.
bool ParseWav(std::string_view bytes, const std::string& file, WavData& out, std::string& error);

} // namespace ct
