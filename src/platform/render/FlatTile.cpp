#include "platform/render/FlatTile.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/render/BlockRuns.h"

namespace ct {

int FlatTile::detailPixels() const {
    int n = 0;
    for (const PixelRect& r : detail) n += r.w * r.h;
    return n;
}

std::optional<FlatTile> FlatTile::Of(const SDL_Surface* s, const PixelRect& r) {
    if (!s || SDL_MUSTLOCK(s) || s->format->format != SDL_PIXELFORMAT_RGBA32 || r.w <= 0 || r.h <= 0 || r.x < 0 ||
        r.y < 0 || r.x + r.w > s->w || r.y + r.h > s->h)
        return std::nullopt;
    FlatTile out;
    auto pixel = [&](int x, int y) {
        Uint32 v;
        std::memcpy(&v, static_cast<const Uint8*>(s->pixels) + size_t(y) * size_t(s->pitch) + size_t(x) * 4, 4);
        return v;
    };
    // Opaque throughout, with one colour on at least half the pixels.
    std::unordered_map<Uint32, int> counts;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            Uint32 v = pixel(x, y);
            if (reinterpret_cast<const Uint8*>(&v)[3] != 255) return std::nullopt;  // RGBA32: alpha is the 4th byte
            ++counts[v];
        }
    auto top = std::max_element(counts.begin(), counts.end(),
                                [](const auto& a, const auto& b) { return a.second < b.second; });
    if (top->second * 2 < r.w * r.h) return std::nullopt;
    const Uint32 flatValue = top->first;
    const auto* c = reinterpret_cast<const Uint8*>(&flatValue);
    out.colour = {c[0] / 255.f, c[1] / 255.f, c[2] / 255.f, 1};
    // The other pixels in blocks of 2 x 2, runs along each row merged down while they
    // repeat. Thin lines across the tile (a lattice) make many small rectangles, each
    // a draw: blocks twice as large are taken while they at least halve the count.
    auto runsOf = [&](int block) {
        const int cols = (r.w + block - 1) / block, rows = (r.h + block - 1) / block;
        auto detailed = [&](int bx, int by) {
            for (int y = r.y + by * block; y < std::min(r.y + r.h, r.y + (by + 1) * block); ++y)
                for (int x = r.x + bx * block; x < std::min(r.x + r.w, r.x + (bx + 1) * block); ++x)
                    if (pixel(x, y) != flatValue) return true;
            return false;
        };
        std::vector<PixelRect> rects;
        for (const BlockRuns::Run& run : BlockRuns::Of(cols, rows, [&](int bx, int by) { return detailed(bx, by) ? 1 : 0; })) {
            int x0 = r.x + run.x * block, y0 = r.y + run.y * block;
            int x1 = std::min(r.x + r.w, x0 + run.w * block), y1 = std::min(r.y + r.h, y0 + run.h * block);
            rects.push_back({x0, y0, x1 - x0, y1 - y0});
        }
        return rects;
    };
    constexpr int kFinest = 2, kCoarsest = 8;
    out.detail = runsOf(kFinest);
    for (int block = kFinest * 2; block <= kCoarsest; block *= 2) {
        std::vector<PixelRect> coarser = runsOf(block);
        if (coarser.size() * 2 > out.detail.size()) break;
        out.detail = std::move(coarser);
    }
    return out;
}

} // namespace ct
