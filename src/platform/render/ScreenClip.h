#pragma once
// ScreenClip: trims a draw to the screen before it reaches the renderer.
//
// SDL's software renderer (headless screenshots, phones without a GPU driver)
// scales and flips through a temporary picture as large as the destination,
// so one rectangle a million pixels wide would allocate gigabytes and take
// minutes. Every textured draw of Graphics goes through here first.
//
// ClipToScreen cuts an unrotated draw down to the part on the screen
// (0, 0, width, height) and the matching part of the source, in whole source
// texels, so the picture lands exactly where the full draw would have put it.
// A texel stretched beyond the screen is cut at a margin of one screen around
// it, so what reaches the renderer is never more than three screens wide.
// RotatedOnScreen tells whether a rotated draw can touch the screen at all;
// one larger than kMaxRotatedSide is not drawn (nothing in the game rotates
// anything near that size).
#include <SDL.h>

namespace ct {

struct ScreenClip {
    static constexpr float kMaxRotatedSide = 8192;

    /// Trims `src` and `dst` in place; false when nothing of it is on screen.
    /// `flipX` / `flipY` mirror the source as the draw will.
    static bool ClipToScreen(SDL_Rect& src, SDL_FRect& dst, float width, float height, bool flipX, bool flipY);
    /// False when a draw of `dst` turned by `angle` degrees about `centre`
    /// (relative to dst's corner) cannot reach the screen, or is too large.
    static bool RotatedOnScreen(const SDL_FRect& dst, SDL_FPoint centre, double angle, float width, float height);
};

} // namespace ct
