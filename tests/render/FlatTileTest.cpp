// A one-colour tile with a few other pixels is drawn as a fill plus rectangles:
// the rectangles must hold every other pixel, stay inside the tile and never
// overlap, or the sky would show holes or be drawn twice.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "platform/render/FlatTile.h"

namespace ct {
namespace {

struct Paint {
    SDL_Rect rect;
    SDL_Color colour;
};

SDL_Surface* Picture(int w, int h, SDL_Color ground, const std::vector<Paint>& paints) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, ground.r, ground.g, ground.b, ground.a));
    for (const Paint& p : paints)
        SDL_FillRect(s, &p.rect, SDL_MapRGBA(s->format, p.colour.r, p.colour.g, p.colour.b, p.colour.a));
    return s;
}

bool Inside(const PixelRect& r, int x, int y) { return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h; }

constexpr SDL_Color kSky{85, 174, 240, 255}, kCloud{246, 242, 234, 255};

/// Two one-pixel diagonals across a 64 x 64 tile, as a cave wall's lattice.
std::vector<Paint> Lattice() {
    std::vector<Paint> paints;
    for (int i = 0; i < 64; ++i) {
        paints.push_back({{i, i, 1, 1}, kCloud});
        paints.push_back({{63 - i, i, 1, 1}, kCloud});
    }
    return paints;
}

TEST(FlatTile, RectanglesHoldEveryOtherPixelOnceAndStayInTheTile) {
    struct Case {
        const char* what;
        int w, h;
        std::vector<Paint> paints;
        PixelRect tile;
    };
    const Case cases[] = {
        {"plain sky", 16, 16, {}, {0, 0, 16, 16}},
        {"clouds and stars", 64, 64,
         {{{3, 4, 9, 3}, kCloud}, {{5, 3, 5, 1}, kCloud}, {{40, 50, 1, 1}, kCloud}, {{63, 63, 1, 1}, kCloud},
          {{20, 10, 2, 7}, {191, 232, 255, 255}}},
         {0, 0, 64, 64}},
        {"odd sizes cut the last blocks", 13, 7, {{{12, 0, 1, 7}, kCloud}, {{0, 6, 13, 1}, kCloud}}, {0, 0, 13, 7}},
        {"a lattice of thin lines", 64, 64, Lattice(), {0, 0, 64, 64}},
        {"a tile inside a sheet", 40, 20,
         {{{0, 0, 40, 20}, kCloud}, {{10, 5, 16, 8}, kSky}, {{15, 7, 3, 2}, kCloud}, {{25, 12, 1, 1}, kCloud}},
         {10, 5, 16, 8}},
    };
    for (const Case& c : cases) {
        SDL_Surface* s = Picture(c.w, c.h, kSky, c.paints);
        std::optional<FlatTile> flat = FlatTile::Of(s, c.tile);
        ASSERT_TRUE(flat) << c.what;
        EXPECT_EQ(int(flat->colour.r * 255 + 0.5f), kSky.r) << c.what;
        EXPECT_EQ(int(flat->colour.b * 255 + 0.5f), kSky.b) << c.what;
        for (const PixelRect& r : flat->detail)
            EXPECT_TRUE(r.w > 0 && r.h > 0 && r.x >= c.tile.x && r.y >= c.tile.y && r.x + r.w <= c.tile.x + c.tile.w &&
                        r.y + r.h <= c.tile.y + c.tile.h)
                << c.what << ": a rectangle outside the tile";
        int misses = 0;
        for (int y = c.tile.y; y < c.tile.y + c.tile.h; ++y)
            for (int x = c.tile.x; x < c.tile.x + c.tile.w; ++x) {
                const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
                bool other = p[0] != kSky.r || p[1] != kSky.g || p[2] != kSky.b;
                int holders = 0;
                for (const PixelRect& r : flat->detail) holders += Inside(r, x, y);
                if ((holders > 1 || (other && holders == 0)) && ++misses <= 3)
                    ADD_FAILURE() << c.what << ": pixel (" << x << ", " << y << ") is in " << holders << " rectangles";
            }
        SDL_FreeSurface(s);
    }
}

TEST(FlatTile, ThinLinesAreHeldByFewLargeRectanglesAndSmallDetailsByTightOnes) {
    // Blocks of 2 x 2 would cut each diagonal into 32 rectangles; larger blocks hold
    // it in a few (each a draw). A few clouds keep the tight blocks: little area.
    SDL_Surface* lattice = Picture(64, 64, kSky, Lattice());
    std::optional<FlatTile> lines = FlatTile::Of(lattice, {0, 0, 64, 64});
    ASSERT_TRUE(lines);
    EXPECT_LE(lines->detail.size(), 16u);
    SDL_FreeSurface(lattice);

    SDL_Surface* clouds = Picture(64, 64, kSky, {{{3, 4, 9, 3}, kCloud}, {{40, 50, 1, 1}, kCloud}});
    std::optional<FlatTile> few = FlatTile::Of(clouds, {0, 0, 64, 64});
    ASSERT_TRUE(few);
    // The 9 x 3 cloud from (3, 4) in blocks of 2: x 2..12, y 4..8; the dot in one block.
    EXPECT_EQ(few->detailPixels(), 10 * 4 + 4);
    SDL_FreeSurface(clouds);
}

TEST(FlatTile, TilesThatAreNotOneOpaqueColourAreRefused) {
    struct Case {
        const char* what;
        std::vector<Paint> paints;
        PixelRect tile;
    };
    const Case cases[] = {
        {"one see-through pixel", {{{7, 7, 1, 1}, {85, 174, 240, 254}}}, {0, 0, 16, 16}},
        {"no colour on half the pixels",
         {{{0, 0, 8, 8}, kCloud}, {{8, 8, 8, 8}, {1, 2, 3, 255}}, {{0, 8, 8, 8}, {9, 9, 9, 255}}},
         {0, 0, 16, 16}},
        {"a rectangle off the picture", {}, {8, 8, 16, 16}},
        {"an empty rectangle", {}, {0, 0, 0, 16}},
    };
    for (const Case& c : cases) {
        SDL_Surface* s = Picture(16, 16, kSky, c.paints);
        EXPECT_FALSE(FlatTile::Of(s, c.tile)) << c.what;
        SDL_FreeSurface(s);
    }
    EXPECT_FALSE(FlatTile::Of(nullptr, {0, 0, 4, 4}));
}

} // namespace
} // namespace ct
