#pragma once
// WavWriter: writes 16-bit PCM WAV files, in one go or as a growing stream
// (the loopback device's recording). A streamed file has a valid header after
// every Append, so a run that stops early still leaves a playable file.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace ct {

class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    /// Creates (or empties) `path`. False with `error` when it cannot be written.
    bool Open(const std::string& path, int channels, int sampleRate, std::string& error);
    /// Adds interleaved samples (a whole number of frames).
    void Append(const int16_t* samples, size_t count);
    void Close();
    bool isOpen() const { return file_ != nullptr; }
    size_t framesWritten() const { return frames_; }

    /// The bytes of a whole file.
    static std::string Encode(const std::vector<int16_t>& samples, int channels, int sampleRate);
    static bool Write(const std::string& path, const std::vector<int16_t>& samples, int channels, int sampleRate,
                      std::string& error);

private:
    static std::string Header(size_t dataBytes, int channels, int sampleRate);
    std::FILE* file_ = nullptr;
    int channels_ = 0;
    int sampleRate_ = 0;
    size_t frames_ = 0;
};

} // namespace ct
