/*
 * Writes 16-bit PCM WAV data behind a header of fixed length. Encode and Write build the whole
 * file in memory; Open, Append and Close grow one on disk, where each Append adds samples at the
 * end and then rewrites the header from the running frame count.
 */
#include "platform/audio/WavWriter.h"

#include <cerrno>
#include <cstring>

namespace ct {

namespace {
// Puts the low byte first, as WAV wants, whatever the host's order: 0x1234 is written as 34 12
// (hex).
void Put16(std::string& s, uint32_t v) {
    s.push_back(char(v & 0xFF));
    s.push_back(char((v >> 8) & 0xFF));
}
void Put32(std::string& s, uint32_t v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}
std::string Bytes(const int16_t* samples, size_t count) {
    std::string s;
    s.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) Put16(s, uint16_t(samples[i]));
    return s;
}
} // namespace

WavWriter::~WavWriter() { Close(); }

// The result is 44 bytes for any input, which lets Append overwrite it in place. The RIFF size is
// 36 plus the data because it leaves out its own first 8 bytes. Stereo at 48000 Hz gives 4 bytes
// per frame and 192000 per second.
std::string WavWriter::Header(size_t dataBytes, int channels, int sampleRate) {
    std::string h;
    h += "RIFF";
    Put32(h, uint32_t(36 + dataBytes));
    h += "WAVEfmt ";
    Put32(h, 16);
    Put16(h, 1);
    Put16(h, uint32_t(channels));
    Put32(h, uint32_t(sampleRate));
    Put32(h, uint32_t(sampleRate * channels * 2));
    Put16(h, uint32_t(channels * 2));
    Put16(h, 16);
    h += "data";
    Put32(h, uint32_t(dataBytes));
    return h;
}

// Closes a file still open from before. The header for zero samples reserves the space that Append
// later overwrites.
bool WavWriter::Open(const std::string& path, int channels, int sampleRate, std::string& error) {
    Close();
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error = path + ": cannot be written (" + std::strerror(errno) + ")";
        return false;
    }
    channels_ = channels;
    sampleRate_ = sampleRate;
    frames_ = 0;
    std::string h = Header(0, channels, sampleRate);
    std::fwrite(h.data(), 1, h.size(), file_);
    std::fflush(file_);
    return true;
}

// Does nothing unless a file is open. A first call with 960 stereo samples makes frames_ 480 and
// the data size 1920.
void WavWriter::Append(const int16_t* samples, size_t count) {
    if (!file_ || count == 0) return;
    std::string body = Bytes(samples, count);
    // The previous call left the position just behind the header, where writing would overwrite
    // the first samples.
    std::fseek(file_, 0, SEEK_END);
    std::fwrite(body.data(), 1, body.size(), file_);
    frames_ += count / size_t(channels_);
    std::string h = Header(frames_ * size_t(channels_) * 2, channels_, sampleRate_);
    std::fseek(file_, 0, SEEK_SET);
    std::fwrite(h.data(), 1, h.size(), file_);
    std::fflush(file_);
}

// Keeps frames_, so framesWritten() still answers until the next Open. Further calls do nothing.
void WavWriter::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

std::string WavWriter::Encode(const std::vector<int16_t>& samples, int channels, int sampleRate) {
    return Header(samples.size() * 2, channels, sampleRate) + Bytes(samples.data(), samples.size());
}

bool WavWriter::Write(const std::string& path, const std::vector<int16_t>& samples, int channels, int sampleRate,
                      std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = path + ": cannot be written (" + std::strerror(errno) + ")";
        return false;
    }
    std::string bytes = Encode(samples, channels, sampleRate);
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so that it runs even after a short write; it can also report an error
    // from flushing buffered bytes.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) error = path + ": write failed";
    return ok;
}

} // namespace ct
