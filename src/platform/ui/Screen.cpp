#include "platform/ui/Screen.h"

#include "platform/core/Engine.h"
#include "platform/render/Graphics.h"

namespace ct {

namespace {

const Graphics* Live(const Engine& engine) {
    const Graphics* g = engine.Service<Graphics>();
    return g && g->ok() ? g : nullptr;
}

} // namespace

Vector2 Screen::Size(const Engine& engine) {
    const Graphics* g = Live(engine);
    return g ? g->ScreenSize() : kDefaultSize;
}

Rect Screen::SafeArea(const Engine& engine) {
    const Graphics* g = Live(engine);
    if (!g) return {0, 0, kDefaultSize.x, kDefaultSize.y};
    // Graphics counts from the top edge; flip to the lower-left corner.
    ScreenRect s = g->SafeArea();
    Vector2 size = g->ScreenSize();
    return {s.x, size.y - (s.y + s.h), s.w, s.h};
}

} // namespace ct
