#pragma once
// Mono Ogg Vorbis files at kSampleRate, for music: a 30 s loop is about a tenth
// of its WAV. The encoder is seeded, so a build writes the same bytes each time.
#include <filesystem>
#include <vector>

namespace synth {

class OggFile {
public:
    // Variable bit rate at this quality (-0.1 .. 1); 0.3 is about 80 kbit/s for mono music.
    static constexpr float kQuality = 0.3f;

    // Writes through a temporary file renamed into place, as WavFile does. Throws
    // SynthError when the encoder fails or the file cannot be written.
    static void Write(const std::filesystem::path& path, const std::vector<float>& samples);
};

}
