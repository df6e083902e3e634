/*
 * Decodes Ogg Vorbis by letting libvorbisfile pull compressed bytes out of a shared string. Open
 * wires the library to three callbacks that work on bytes_ and pos_, checks the format and stores
 * its figures; Read and Rewind then act through the decoder alone. The cursor pos_ counts
 * compressed bytes, not samples, and is moved only by the callbacks.
 */
#include "platform/audio/VorbisStream.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace ct {

// The flag is set only after a successful open, so the destructor never clears a file the library
// did not open.
struct VorbisStream::Decoder {
    OggVorbis_File file{};
    bool open = false;
    ~Decoder() {
        if (open) ov_clear(&file);
    }
};

// libvorbisfile reads through these from the bytes in memory.
struct VorbisCallbacks {
    // Follows fread: the result counts whole items, and 0 tells the library the data has ended.
    // With 10 bytes left, a request for 4096 items of size 1 copies 10 and returns 10.
    static size_t Read(void* out, size_t size, size_t count, void* self) {
        auto* s = static_cast<VorbisStream*>(self);
        size_t want = size * count, left = s->bytes_->size() - s->pos_;
        size_t n = std::min(want, left);
        std::memcpy(out, s->bytes_->data() + s->pos_, n);
        s->pos_ += n;
        return size ? n / size : 0;
    }
    static int Seek(void* self, ogg_int64_t offset, int whence) {
        auto* s = static_cast<VorbisStream*>(self);
        int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? int64_t(s->pos_) : int64_t(s->bytes_->size());
        int64_t to = base + offset;
        // A target equal to the size is allowed, since the library seeks to the end to learn the
        // length. Refusing anything beyond keeps the subtraction in Read from wrapping.
        if (to < 0 || to > int64_t(s->bytes_->size())) return -1;
        s->pos_ = size_t(to);
        return 0;
    }
    static long Tell(void* self) { return long(static_cast<VorbisStream*>(self)->pos_); }
};

std::unique_ptr<VorbisStream> VorbisStream::Open(std::shared_ptr<const std::string> bytes, const std::string& file,
                                                 std::string& error) {
    std::unique_ptr<VorbisStream> s(new VorbisStream());
    s->bytes_ = std::move(bytes);
    s->decoder_ = std::make_unique<Decoder>();
    ov_callbacks cb{VorbisCallbacks::Read, VorbisCallbacks::Seek, nullptr, VorbisCallbacks::Tell};
    // The library keeps this raw pointer for its callbacks; it stays valid because returning the
    // unique_ptr does not move the object itself.
    if (!s->bytes_ || ov_open_callbacks(s.get(), &s->decoder_->file, nullptr, 0, cb) != 0) {
        error = file + ": not an Ogg Vorbis file";
        return nullptr;
    }
    s->decoder_->open = true;
    vorbis_info* info = ov_info(&s->decoder_->file, -1);
    if (!info || info->channels < 1 || info->channels > 2 || info->rate <= 0) {
        error = file + ": only mono and stereo Ogg Vorbis are played";
        return nullptr;
    }
    s->channels_ = info->channels;
    s->sampleRate_ = int(info->rate);
    // The total is negative when the stream cannot seek; frames_ is then 0.
    ogg_int64_t total = ov_pcm_total(&s->decoder_->file, -1);
    s->frames_ = total > 0 ? int64_t(total) : 0;
    return s;
}

VorbisStream::~VorbisStream() = default;

int VorbisStream::Read(int16_t* out, int frames) {
    int done = 0;
    // One ov_read call may give less than was asked, so the loop goes on until the buffer is full.
    // For stereo, 2048 bytes are 512 frames.
    while (done < frames) {
        int section = 0;
        int bytes = int(size_t(frames - done) * size_t(channels_) * sizeof(int16_t));
        long got = ov_read(&decoder_->file, reinterpret_cast<char*>(out + size_t(done) * size_t(channels_)), bytes,
                           0, 2, 1, &section);
        if (got <= 0) break;  // the end, or a damaged stretch
        done += int(got / long(channels_ * int(sizeof(int16_t))));
    }
    return done;
}

bool VorbisStream::Rewind() { return ov_pcm_seek(&decoder_->file, 0) == 0; }

} // namespace ct
