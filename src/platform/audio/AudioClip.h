#pragma once
// AudioClip: a sound held in memory as 16-bit PCM, mono or stereo.
//
// Clips come from WAV or Ogg Vorbis files under the asset roots
// ("audio/sfx/jump.wav", "audio/music/level1.ogg"; the build's generated
// assets are searched first) or from samples made in code (FromSamples). A clip
// is plain data: it holds no device resources, so it can be loaded, inspected
// and freed with no sound device open. The AudioDevice uploads it when it is
// first played.
//
// Streamed clips: an Ogg file longer than kStreamAboveSeconds (music) keeps its
// compressed bytes only; samples() is then empty and the device decodes it
// while it plays (VorbisStream.h). Shorter Ogg files are decoded whole.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Asset.h"

namespace ct {

class AudioClip : public Asset {
public:
    /// Interleaved 16-bit samples (left, right, left, ... for stereo).
    /// `channels` is 1 or 2 and `sampleRate` positive; anything else yields null.
    /// `name` becomes the clip's path, as logs and the console show it.
    static std::shared_ptr<AudioClip> FromSamples(std::vector<int16_t> samples, int channels, int sampleRate,
                                                  std::string name = {});
    /// The same from floats in -1..1 (values beyond are clipped), as synthesisers make them.
    static std::shared_ptr<AudioClip> FromSamples(const std::vector<float>& samples, int channels,
                                                  int sampleRate, std::string name = {});
    /// Parses WAV file contents; `file` names the file in the message when it fails
    /// (null returned, `error` set). See WavReader.h for what is accepted.
    static std::shared_ptr<AudioClip> FromWav(std::string_view bytes, const std::string& file,
                                              std::string& error);
    /// Ogg Vorbis file contents, streamed or decoded whole by length (see above).
    static std::shared_ptr<AudioClip> FromOgg(std::string bytes, const std::string& file, std::string& error);
    /// Longer Ogg clips are streamed.
    static constexpr double kStreamAboveSeconds = 5.0;

    /// True when the clip keeps compressed bytes and is decoded as it plays.
    bool streamed() const { return encoded_ != nullptr; }
    /// The compressed file of a streamed clip, else null.
    const std::shared_ptr<const std::string>& encoded() const { return encoded_; }
    /// Bytes of memory the clip's sound takes (PCM or compressed).
    size_t memoryBytes() const { return encoded_ ? encoded_->size() : samples_.size() * sizeof(int16_t); }

    int channels() const { return channels_; }
    /// Sample frames per second.
    int sampleRate() const { return sampleRate_; }
    /// Sample frames (one sample per channel each).
    size_t frames() const { return encoded_ ? streamFrames_ : samples_.size() / size_t(channels_); }
    /// Seconds at pitch 1.
    float length() const { return float(double(frames()) / sampleRate_); }
    const std::vector<int16_t>& samples() const { return samples_; }

    AudioClip(std::vector<int16_t> samples, int channels, int sampleRate);

private:
    std::vector<int16_t> samples_;
    std::shared_ptr<const std::string> encoded_;
    size_t streamFrames_ = 0;
    int channels_;
    int sampleRate_;
};

} // namespace ct
