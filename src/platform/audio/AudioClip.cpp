/*
 * Builds clips from raw samples, WAV bytes or Ogg bytes. Decoded sound ends up in the constructor
 * as interleaved 16-bit samples. A long Ogg clip goes through the same constructor with no samples
 * and then receives its compressed bytes and frame count.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/VorbisStream.h"
#include "platform/audio/WavReader.h"

namespace ct {

// Channels must not be 0, as the remainder is taken by it. Five samples in stereo are cut to four,
// which is two whole frames.
AudioClip::AudioClip(std::vector<int16_t> samples, int channels, int sampleRate)
    : samples_(std::move(samples)), channels_(channels), sampleRate_(sampleRate) {
    // A trailing half frame would make the device reject the upload.
    samples_.resize(samples_.size() - samples_.size() % size_t(channels_));
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::vector<int16_t> samples, int channels, int sampleRate,
                                                  std::string name) {
    if ((channels != 1 && channels != 2) || sampleRate <= 0) return nullptr;
    auto clip = std::make_shared<AudioClip>(std::move(samples), channels, sampleRate);
    clip->SetPath(std::move(name));
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(const std::vector<float>& samples, int channels, int sampleRate,
                                                  std::string name) {
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        float v = samples[i];
        // Only NaN differs from itself, and it becomes silence. Scaling by 32767 keeps both ends
        // in range: -1 gives -32767 and 0.5 gives 16384.
        pcm[i] = v == v ? int16_t(std::lround(std::clamp(v, -1.f, 1.f) * 32767.f)) : int16_t(0);
    }
    return FromSamples(std::move(pcm), channels, sampleRate, std::move(name));
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string_view bytes, const std::string& file, std::string& error) {
    WavData wav;
    if (!ParseWav(bytes, file, wav, error)) return nullptr;
    return std::make_shared<AudioClip>(std::move(wav.samples), wav.channels, wav.sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::FromOgg(std::string bytes, const std::string& file, std::string& error) {
    // Shared so that the decoder opened here and a streamed clip can use the same bytes without
    // copying them.
    auto shared = std::make_shared<const std::string>(std::move(bytes));
    std::unique_ptr<VorbisStream> stream = VorbisStream::Open(shared, file, error);
    if (!stream) return nullptr;
    const int channels = stream->channels();
    // At 44100 Hz the limit is 220500 frames; a clip of exactly that length is still decoded
    // whole.
    if (double(stream->frames()) > kStreamAboveSeconds * stream->sampleRate()) {
        auto clip = std::make_shared<AudioClip>(std::vector<int16_t>{}, channels, stream->sampleRate());
        clip->encoded_ = std::move(shared);
        // The sample list is empty here, so frames() and length() depend on this count.
        clip->streamFrames_ = size_t(stream->frames());
        return clip;
    }
    std::vector<int16_t> pcm(size_t(stream->frames()) * size_t(channels));
    int got = stream->Read(pcm.data(), int(stream->frames()));
    // A short read fails the whole clip; otherwise the unfilled rest of the vector would play as
    // silence.
    if (got < stream->frames()) {
        error = file + ": the Ogg Vorbis data ends early or is damaged";
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::move(pcm), channels, stream->sampleRate());
}

} // namespace ct
