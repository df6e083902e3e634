// Level_0's picture does not depend on where its pixels live: textures let
// their CPU copies go once drawn and make them again for whoever wants them
// (a new renderer, a map picture), with the same pixels.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "GameRun.h"
#include "platform/render/Graphics.h"

namespace ct {
namespace {

/// The first pixel where two RGBA32 pictures differ, or -1 when they are the same.
long FirstDifference(SDL_Surface* a, SDL_Surface* b) {
    if (!a || !b || a->w != b->w || a->h != b->h) return 0;
    for (int y = 0; y < a->h; ++y) {
        const auto* ra = static_cast<const Uint8*>(a->pixels) + size_t(y) * size_t(a->pitch);
        const auto* rb = static_cast<const Uint8*>(b->pixels) + size_t(y) * size_t(b->pitch);
        for (int x = 0; x < a->w; ++x)
            if (std::memcmp(ra + x * 4, rb + x * 4, 4) != 0) return long(y) * a->w + x;
    }
    return -1;
}

TEST(Level0Picture, IsTheSameOnceTheCpuCopiesWentUnderANewRendererAndAfterAMapPicture) {
    test::GameRun game("en", "Level_0");
    ASSERT_TRUE(game.Start());
    game.Run("frames 3");
    Graphics* graphics = game.engine().Service<Graphics>();
    ASSERT_TRUE(graphics);
    const int w = int(graphics->ScreenSize().x), h = int(graphics->ScreenSize().y);

    SDL_Surface* first = graphics->CaptureFrame();
    ASSERT_TRUE(first);
    struct Step {
        const char* what;
        bool (*run)(test::GameRun&, Graphics&, int w, int h);
    };
    const Step steps[] = {
        {"drawn again, the copies gone", [](test::GameRun&, Graphics&, int, int) { return true; }},
        {"under a new renderer", [](test::GameRun&, Graphics& g, int w, int h) { return g.ResizeHeadless(w, h); }},
        {"after a map picture of the level",
         [](test::GameRun& game, Graphics&, int, int) {
             test::TempDir dir;
             return game.Run("mapshot " + dir.File("map.png") + " 4").value("ok", false);
         }},
    };
    for (const Step& step : steps) {
        ASSERT_TRUE(step.run(game, *graphics, w, h)) << step.what;
        SDL_Surface* again = graphics->CaptureFrame();
        ASSERT_TRUE(again) << step.what;
        long at = FirstDifference(first, again);
        EXPECT_EQ(at, -1) << step.what << ": first different pixel (" << at % w << ", " << at / w << ")";
        SDL_FreeSurface(again);
    }
    SDL_FreeSurface(first);
}

} // namespace
} // namespace ct
