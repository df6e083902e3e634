// Draws are trimmed to the screen before they reach the renderer.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/ScreenClip.h"

namespace ct {
namespace {

constexpr float kW = 1280, kH = 720;

TEST(ScreenClip, UnrotatedDrawsKeepOnlyTheTexelsOnScreen) {
    struct Case {
        const char* name;
        SDL_Rect src;
        SDL_FRect dst;
        bool flipX;
        bool visible;
        SDL_Rect srcAfter;
        SDL_FRect dstAfter;
    };
    const Case cases[] = {
        {"Inside", {0, 0, 16, 16}, {100, 100, 64, 64}, false, true, {0, 0, 16, 16}, {100, 100, 64, 64}},
        {"OffToTheLeft", {0, 0, 16, 16}, {-1000, 0, 64, 64}, false, false, {}, {}},
        {"Below", {0, 0, 16, 16}, {0, 800, 64, 64}, false, false, {}, {}},
        // Half off the left edge: the right half of the texels, drawn where they were.
        {"HalfOffTheLeft", {0, 0, 16, 16}, {-32, 0, 64, 64}, false, true, {8, 0, 8, 16}, {0, 0, 32, 64}},
        // Mirrored, the texels on screen are the left half of the source.
        {"HalfOffTheLeftMirrored", {0, 0, 16, 16}, {-32, 0, 64, 64}, true, true, {0, 0, 8, 16}, {0, 0, 32, 64}},
        // Cut inside a texel: the whole texel is kept, so it lands where it would have.
        {"CutInsideATexel", {0, 0, 4, 4}, {-10, 0, 40, 40}, false, true, {1, 0, 3, 4}, {0, 0, 30, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Rect s = c.src;
        SDL_FRect d = c.dst;
        ASSERT_EQ(ScreenClip::ClipToScreen(s, d, kW, kH, c.flipX, false), c.visible);
        if (!c.visible) continue;
        EXPECT_EQ(s.x, c.srcAfter.x);
        EXPECT_EQ(s.y, c.srcAfter.y);
        EXPECT_EQ(s.w, c.srcAfter.w);
        EXPECT_EQ(s.h, c.srcAfter.h);
        EXPECT_FLOAT_EQ(d.x, c.dstAfter.x);
        EXPECT_FLOAT_EQ(d.y, c.dstAfter.y);
        EXPECT_FLOAT_EQ(d.w, c.dstAfter.w);
        EXPECT_FLOAT_EQ(d.h, c.dstAfter.h);
    }
}

TEST(ScreenClip, AHugeRectangleReachesTheRendererAtMostThreeScreensWide) {
    // An interface panel stretched by anchors at -3000: millions of pixels.
    const SDL_Rect sources[] = {{0, 0, 1, 1}, {0, 0, 48, 48}, {10, 20, 3, 2}};
    for (SDL_Rect src : sources) {
        SDL_Rect s = src;
        SDL_FRect d{-3.8e6f, -2.2e6f, 7.7e6f, 4.3e6f};
        ASSERT_TRUE(ScreenClip::ClipToScreen(s, d, kW, kH, false, false));
        EXPECT_LE(d.w, 3 * kW);
        EXPECT_LE(d.h, 3 * kH);
        EXPECT_LE(d.x, 0);
        EXPECT_GE(d.x + d.w, kW) << "the screen is still covered";
        EXPECT_LE(d.y, 0);
        EXPECT_GE(d.y + d.h, kH);
        EXPECT_GE(s.w, 1);
        EXPECT_LE(s.x + s.w, src.x + src.w);
    }
    SDL_Rect s{0, 0, 4, 4};
    SDL_FRect nan{std::nanf(""), 0, 10, 10};
    EXPECT_FALSE(ScreenClip::ClipToScreen(s, nan, kW, kH, false, false));
}

TEST(ScreenClip, RotatedDrawsAreCulledByTheirTurningCircle) {
    EXPECT_TRUE(ScreenClip::RotatedOnScreen({100, 100, 64, 64}, {32, 32}, 45, kW, kH));
    // Just off the left edge, but turning can bring a corner in.
    EXPECT_TRUE(ScreenClip::RotatedOnScreen({-70, 100, 64, 64}, {32, 32}, 45, kW, kH));
    EXPECT_FALSE(ScreenClip::RotatedOnScreen({-200, 100, 64, 64}, {32, 32}, 45, kW, kH));
    EXPECT_FALSE(ScreenClip::RotatedOnScreen({0, 0, 1e6f, 64}, {5e5f, 32}, 10, kW, kH)) << "too large to turn";
}

} // namespace
} // namespace ct
