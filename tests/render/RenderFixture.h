#pragma once
// A headless engine with the render layer, and small helpers for drawing tests.
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/render/Graphics.h"
#include "platform/render/Sprite.h"

namespace ct::test {

/// 320 x 180 pixels: with the default camera one world unit is 16 pixels.
std::unique_ptr<Engine> MakeRenderEngine(int width = 320, int height = 180);

/// A w x h texture whose left half is `left` and right half `right`.
std::shared_ptr<Texture> SplitTexture(int w, int h, Color left, Color right);

/// The colour of a pixel of an RGBA32 surface, channels 0..255.
struct Rgb {
    int r = 0, g = 0, b = 0;
};
Rgb PixelOf(SDL_Surface* s, int x, int y);
bool Near(Rgb a, Rgb b, int tolerance = 3);
std::string ToString(Rgb c);

} // namespace ct::test
