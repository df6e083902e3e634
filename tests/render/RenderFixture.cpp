/*
 * Builds headless engines with the render layer installed, and makes, reads and compares pixels so
 * that drawing tests can check what reached a surface.
 */
#include "render/RenderFixture.h"

#include <gtest/gtest.h>

#include "platform/render/Components.h"
#include "platform/render/InstallRender.h"
#include "platform/render/Texture.h"
#include "support/TestEngine.h"

#include <cstdlib>

namespace ct::test {

std::unique_ptr<Engine> MakeRenderEngine(int width, int height) {
    auto engine = MakeBareEngine();
    RegisterRenderComponents(engine->types());
    GraphicsOptions o;
    o.headless = true;
    o.width = width;
    o.height = height;
    std::string error;
    // ADD_FAILURE, since the fatal ASSERT macros need a function returning void; the engine is
    // returned even so.
    if (!InstallRender(*engine, o, &error)) ADD_FAILURE() << error;
    return engine;
}

std::shared_ptr<Texture> SplitTexture(int w, int h, Color left, Color right) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    auto map = [&](Color c) {
        // The cast truncates: 0.5 * 255 = 127.5 becomes 127.
        return SDL_MapRGBA(s->format, Uint8(c.r * 255), Uint8(c.g * 255), Uint8(c.b * 255), Uint8(c.a * 255));
    };
    // With an odd width the right half takes the extra column: 5 splits into 2 and 3.
    SDL_Rect l{0, 0, w / 2, h}, r{w / 2, 0, w - w / 2, h};
    SDL_FillRect(s, &l, map(left));
    SDL_FillRect(s, &r, map(right));
    return Texture::FromSurface(s);
}

Rgb PixelOf(SDL_Surface* s, int x, int y) {
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return {-1, -1, -1};
    // Rows are `pitch` bytes apart, which may exceed w * 4.
    const Uint8* p = static_cast<const Uint8*>(s->pixels) + size_t(y) * size_t(s->pitch) + size_t(x) * 4;
    return {p[0], p[1], p[2]};
}

bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string ToString(Rgb c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

} // namespace ct::test
