#pragma once
// VorbisStream: decodes an Ogg Vorbis file held in memory, a piece at a time.
//
// Music is kept compressed and decoded while it plays (AudioDevice streams it
// through a few small buffers), so a 30 s loop costs its file size, about a
// tenth of its PCM. Short clips are decoded whole once (AudioClip::FromOgg).
// Output is interleaved 16-bit PCM, as AudioClip holds it.
#include <cstdint>
#include <memory>
#include <string>

namespace ct {

class VorbisStream {
public:
    /// Opens `bytes` (the whole file; shared, never copied). Null with `error`
    /// naming `file` when it is not Ogg Vorbis or has more than two channels.
    static std::unique_ptr<VorbisStream> Open(std::shared_ptr<const std::string> bytes, const std::string& file,
                                              std::string& error);
    ~VorbisStream();
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    /// Sample frames in the whole file.
    int64_t frames() const { return frames_; }

    /// Decodes up to `frames` sample frames into `out` (frames x channels values).
    /// Returns how many were decoded: fewer at the end of the file, 0 after it
    /// or on a damaged stretch (which ends the stream).
    int Read(int16_t* out, int frames);
    /// Back to the first sample; false when the stream cannot seek.
    bool Rewind();

private:
    VorbisStream() = default;
    struct Decoder;
    std::unique_ptr<Decoder> decoder_;
    std::shared_ptr<const std::string> bytes_;
    size_t pos_ = 0;
    int channels_ = 0, sampleRate_ = 0;
    int64_t frames_ = 0;

    friend struct VorbisCallbacks;
};

} // namespace ct
