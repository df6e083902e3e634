// Scaled images are drawn piece by piece: the pieces must hold every pixel that
// is not wholly transparent exactly once, and a piece drawn without blending must
// be opaque throughout, or the picture would show holes, doubles or black.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "platform/render/PixelPiece.h"

namespace ct {
namespace {

// Only alpha matters to these checks; the colour is the same for every paint.
struct Paint {
    SDL_Rect rect;
    Uint8 alpha;
};

TEST(PixelPiece, PiecesHoldEveryPixelOnceAndOpaqueOnesAreOpaque) {
    struct Case {
        const char* what;
        int w, h, block;
        std::vector<Paint> paints;
        PixelRect rect;
    };
    // Sizes and block edges are mixed on purpose: 21 x 13 in blocks of 8 leaves a last column 5
    // wide and a last row 5 high. The last case takes a rectangle inside the image that starts off
    // the block grid, at (10, 4).
    const Case cases[] = {
        {"empty", 16, 16, 8, {}, {0, 0, 16, 16}},
        {"solid ground under a grass edge", 32, 24, 8, {{{0, 10, 32, 14}, 255}, {{3, 8, 20, 2}, 120}}, {0, 0, 32, 24}},
        {"a ledge and a lone pixel", 48, 32, 8, {{{16, 16, 24, 8}, 255}, {{47, 0, 1, 1}, 1}}, {0, 0, 48, 32}},
        {"odd sizes cut the last blocks", 21, 13, 8, {{{0, 0, 21, 13}, 255}, {{20, 12, 1, 1}, 0}}, {0, 0, 21, 13}},
        {"hills: a ragged top over a solid foot", 40, 30, 4,
         {{{0, 20, 40, 10}, 255}, {{5, 12, 10, 8}, 255}, {{22, 16, 12, 4}, 255}, {{14, 11, 2, 1}, 90}},
         {0, 0, 40, 30}},
        {"a part of the image", 40, 30, 8, {{{0, 0, 40, 30}, 255}, {{12, 6, 5, 5}, 0}}, {10, 4, 20, 18}},
    };
    for (const Case& c : cases) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, 0);
        // SDL_FillRect overwrites rather than blends, so a later paint with alpha 0 cuts a hole in
        // an earlier opaque one.
        for (const Paint& p : c.paints) SDL_FillRect(s, &p.rect, SDL_MapRGBA(s->format, 50, 100, 150, p.alpha));
        std::vector<PixelPiece> pieces = PixelPiece::Of(s, c.rect, c.block);
        // RGBA32 keeps alpha in the fourth byte of a pixel on any byte order.
        auto alphaAt = [&](int x, int y) { return static_cast<const Uint8*>(s->pixels)[y * s->pitch + x * 4 + 3]; };
        bool seenPartial = false;
        for (const PixelPiece& p : pieces) {
            const PixelRect& r = p.rect;
            EXPECT_TRUE(r.w > 0 && r.h > 0 && r.x >= c.rect.x && r.y >= c.rect.y && r.x + r.w <= c.rect.x + c.rect.w &&
                        r.y + r.h <= c.rect.y + c.rect.h)
                << c.what << ": a piece outside the rectangle";
            // Order is part of the contract: once a blended piece has been seen, a later opaque
            // one is a failure.
            if (!p.opaque) seenPartial = true;
            EXPECT_FALSE(p.opaque && seenPartial) << c.what << ": an opaque piece after a blended one";
            if (!p.opaque) continue;
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x)
                    if (alphaAt(x, y) != 255) {
                        ADD_FAILURE() << c.what << ": see-through pixel (" << x << ", " << y << ") in an opaque piece";
                        // The break leaves only the inner loop; moving y to the end stops the
                        // outer one too, so each piece reports one pixel at most.
                        y = r.y + r.h;
                        break;
                    }
        }
        int misses = 0;
        for (int y = c.rect.y; y < c.rect.y + c.rect.h; ++y)
            for (int x = c.rect.x; x < c.rect.x + c.rect.w; ++x) {
                int holders = 0;
                for (const PixelPiece& p : pieces)
                    holders += x >= p.rect.x && y >= p.rect.y && x < p.rect.x + p.rect.w && y < p.rect.y + p.rect.h;
                // A wholly transparent pixel may lie in one piece or none; any other needs exactly
                // one. `misses` grows only for wrong pixels, and the first three are reported.
                if ((holders > 1 || (alphaAt(x, y) != 0 && holders == 0)) && ++misses <= 3)
                    ADD_FAILURE() << c.what << ": pixel (" << x << ", " << y << ") is in " << holders << " pieces";
            }
        SDL_FreeSurface(s);
    }
}

TEST(PixelPiece, UnreadableInputGivesNoPieces) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 1, 2, 3, 255));
    EXPECT_TRUE(PixelPiece::Of(nullptr, {0, 0, 8, 8}, 8).empty());
    // The rectangle runs to 12 on an 8-pixel picture: a partial overlap is refused, not trimmed.
    EXPECT_TRUE(PixelPiece::Of(s, {4, 4, 8, 8}, 8).empty()) << "a rectangle off the picture";
    EXPECT_TRUE(PixelPiece::Of(s, {0, 0, 8, 8}, 0).empty()) << "no block size";
    // The same surface with good arguments gives one piece, so the empty results above come from
    // the arguments.
    EXPECT_EQ(PixelPiece::Of(s, {0, 0, 8, 8}, 8).size(), 1u);
    SDL_FreeSurface(s);
}

} // namespace
} // namespace ct
