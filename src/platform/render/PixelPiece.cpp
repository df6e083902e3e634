/*
 * Sorts an image's pixels into opaque and partly transparent rectangles by looking at alpha alone.
 * Each block of a grid laid over the rectangle is classified, BlockRuns groups blocks of equal
 * kind, and the groups are turned back into pixel rectangles clipped to the requested one.
 */
#include "platform/render/PixelPiece.h"

#include <SDL.h>

#include <algorithm>

#include "platform/render/BlockRuns.h"

namespace ct {

namespace {

enum class Kind { Empty, Opaque, Partial };

} // namespace

std::vector<PixelPiece> PixelPiece::Of(const SDL_Surface* s, const PixelRect& r, int block) {
    std::vector<PixelPiece> out;
    // The pixels are read directly as four bytes each, so other formats and surfaces that need
    // locking give an empty list, as does a rectangle reaching outside the image.
    if (!s || SDL_MUSTLOCK(s) || s->format->format != SDL_PIXELFORMAT_RGBA32 || block <= 0 || r.w <= 0 ||
        r.h <= 0 || r.x < 0 || r.y < 0 || r.x + r.w > s->w || r.y + r.h > s->h)
        return out;
    // Rounds up, so a width of 20 with blocks of 8 gives 3 columns, the last one 4 pixels wide.
    const int cols = (r.w + block - 1) / block, rows = (r.h + block - 1) / block;
    auto kindAt = [&](int bx, int by) {
        bool any = false, all = true;
        const int x0 = r.x + bx * block, x1 = std::min(r.x + r.w, x0 + block);
        const int y0 = r.y + by * block, y1 = std::min(r.y + r.h, y0 + block);
        for (int y = y0; y < y1; ++y) {
            // RGBA32 is R, G, B, A in memory on every platform.
            const auto* row = static_cast<const Uint8*>(s->pixels) + size_t(y) * size_t(s->pitch);
            for (int x = x0; x < x1; ++x) {
                Uint8 a = row[size_t(x) * 4 + 3];
                any |= a != 0;
                all &= a == 255;
            }
        }
        return all ? Kind::Opaque : any ? Kind::Partial : Kind::Empty;
    };
    std::vector<BlockRuns::Run> runs =
        BlockRuns::Of(cols, rows, [&](int bx, int by) { return int(kindAt(bx, by)); });
    // One pass for each kind puts the opaque pieces first; empty runs match neither pass and drop
    // out.
    for (Kind kind : {Kind::Opaque, Kind::Partial})
        for (const BlockRuns::Run& run : runs) {
            if (run.kind != int(kind)) continue;
            int x0 = r.x + run.x * block, y0 = r.y + run.y * block;
            int x1 = std::min(r.x + r.w, x0 + run.w * block), y1 = std::min(r.y + r.h, y0 + run.h * block);
            out.push_back({{x0, y0, x1 - x0, y1 - y0}, kind == Kind::Opaque});
        }
    return out;
}

} // namespace ct
