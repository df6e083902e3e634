/*
 * Assembles a complete PNG in memory and then writes it to disk in one call. WriteSolid builds the
 * rows, StoredZlib wraps them as a zlib stream, and Chunk frames each part with its length and
 * checksum.
 */
#include "app/PngWriter.h"

#include <array>
#include <cstdio>
#include <vector>

namespace ct {

namespace {

using Bytes = std::vector<uint8_t>;

// Table-driven CRC-32. The inversions at both ends cancel between calls, so passing an earlier
// result as crc continues that checksum over more data.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void Put32(Bytes& out, uint32_t v) {
    out.push_back(uint8_t(v >> 24));
    out.push_back(uint8_t(v >> 16));
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

// The length counts the data alone, but the checksum covers type and data, which is why start is
// taken after the length is written. An empty chunk still gets a checksum over its type.
void Chunk(Bytes& out, const char type[4], const Bytes& data) {
    Put32(out, uint32_t(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32(out, Crc32(out.data() + start, out.size() - start));
}

/// A zlib stream of "stored" deflate blocks: valid, just not smaller.
Bytes StoredZlib(const Bytes& raw) {
    // The two-byte zlib header; read as one big-endian number it must be a multiple of 31, so the
    // bytes can't be changed independently.
    Bytes z = {0x78, 0x01};
    size_t pos = 0;
    // A stored block's length has 16 bits, hence the 65535 limit: 70000 bytes become blocks of
    // 65535 and 4465, and only the second is marked last. Testing at the end gives empty input its
    // one final block.
    do {
        size_t n = std::min<size_t>(65535, raw.size() - pos);
        bool last = pos + n == raw.size();
        z.push_back(last ? 1 : 0);
        // Length and its complement go low byte first, unlike the big-endian numbers from Put32.
        z.push_back(uint8_t(n));
        z.push_back(uint8_t(n >> 8));
        z.push_back(uint8_t(~n));
        z.push_back(uint8_t(~n >> 8));
        z.insert(z.end(), raw.begin() + long(pos), raw.begin() + long(pos + n));
        pos += n;
    } while (pos < raw.size());
    // Adler-32 of the uncompressed bytes, without the block headers.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    Put32(z, (b << 16) | a);
    return z;
}

} // namespace

bool PngWriter::WriteSolid(const std::string& path, int width, int height, uint32_t rgba, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "image size " + std::to_string(width) + "x" + std::to_string(height) + " is empty";
        return false;
    }
    Bytes header;
    Put32(header, uint32_t(width));
    Put32(header, uint32_t(height));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA, no interlace

    Bytes raw;
    // Each row is one filter byte plus four bytes per pixel, so a 2 x 2 image takes 18 bytes.
    raw.reserve(size_t(height) * (size_t(width) * 4 + 1));
    const uint8_t px[4] = {uint8_t(rgba >> 24), uint8_t(rgba >> 16), uint8_t(rgba >> 8), uint8_t(rgba)};
    for (int y = 0; y < height; ++y) {
        raw.push_back(0); // filter: none
        for (int x = 0; x < width; ++x) raw.insert(raw.end(), px, px + 4);
    }

    Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Chunk(file, "IHDR", header);
    Chunk(file, "IDAT", StoredZlib(raw));
    Chunk(file, "IEND", {});

    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    // fclose comes first in the expression so that it runs even after a short write; it can also
    // report a failure in flushing buffered data.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) error = "cannot write " + path;
    return ok;
}

} // namespace ct
