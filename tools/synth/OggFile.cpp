/*
 * Encodes mono samples to Ogg Vorbis in memory, then hands the finished bytes to
 * WriteFileAtomically, so a refused encoder setup never reaches the output file. Data moves
 * through the libraries in stages: samples into analysis blocks, blocks into packets, packets into
 * pages, and pages into the byte string. The three header packets must enter the stream before any
 * audio.
 */
#include "OggFile.h"

#include "AtomicFile.h"
#include "SampleRate.h"
#include "SynthError.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace synth {

namespace {

// Copies the page at once, because its pointers refer to memory of the stream that later calls may
// reuse.
void Append(std::string& out, const ogg_page& page)
{
    out.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
}

std::string Encode(const std::filesystem::path& path, const std::vector<float>& samples)
{
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, kSampleRate, OggFile::kQuality) != 0) {
        vorbis_info_clear(&info);
        throw SynthError(path.string() + ": the Vorbis encoder refused its settings");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "crystal-trail synth");
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 20260101);  // a fixed serial: the same input gives the same file

    std::string out;
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // Flushing forces the headers out even if their page is not full, so that audio starts on a
    // fresh page as the Vorbis mapping for Ogg requires.
    while (ogg_stream_flush(&stream, &page) != 0)
        Append(out, page);

    const std::size_t chunk = 4096;
    std::size_t at = 0;
    bool done = false;
    while (!done) {
        std::size_t n = std::min(chunk, samples.size() - at);
        // Writing zero samples tells the encoder that the input has ended. 10000 samples go in as
        // 4096, 4096, 1808 and then 0.
        if (n == 0) {
            vorbis_analysis_wrote(&dsp, 0);  // the end
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (std::size_t i = 0; i < n; ++i)
                buffer[0][i] = std::clamp(samples[at + i], -1.f, 1.f);
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            at += n;
        }
        // Takes out all that the encoder can deliver so far before more samples go in; one chunk
        // may give no block or several.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    Append(out, page);
                    if (ogg_page_eos(&page))
                        done = true;
                }
            }
        }
        // The loop ends after the zero-length write even if no end-of-stream page came out of it;
        // the flush below collects what is left.
        if (n == 0)
            done = true;
    }
    while (ogg_stream_flush(&stream, &page) != 0)
        Append(out, page);

    // The block goes before the analysis state, and the info last, since the analysis state refers
    // to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}

void OggFile::Write(const std::filesystem::path& path, const std::vector<float>& samples)
{
    std::string bytes = Encode(path, samples);
    WriteFileAtomically(path, bytes);
}

}
