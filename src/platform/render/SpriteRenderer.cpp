#include "platform/render/SpriteRenderer.h"

#include <SDL.h>

#include <cmath>

#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/render/Graphics.h"
#include "platform/render/PoseInterpolation.h"

namespace ct {

namespace {

/// The turn about the screen axis, degrees counter-clockwise, read from the up
/// axis so that a mirrored object (Right() = -x) does not read as upside down.
float ScreenTurn(const Transform& t) {
    Vector3 up = t.Up();
    return std::atan2(-up.x, up.y) * math::Rad2Deg;
}

/// Whether the object draws flipped in x. Read from the turn of the in-plane
/// axes (their cross product) rather than the sign of Right().x, which wobbles
/// around 0 for a quarter turn about z.
bool Mirrored(const Transform& t) {
    Vector3 r = t.Right(), u = t.Up();
    bool turned = r.x * u.y - r.y * u.x < 0;
    return turned != (t.lossyScale().x < 0);
}

} // namespace

Vector2 SpriteRenderer::DrawSize() const {
    Vector2 base = drawMode == SpriteDrawMode::Simple ? (sprite ? sprite->WorldSize() : Vector2{}) : size;
    Vector3 s = transform().lossyScale();
    return {base.x * std::fabs(s.x), base.y * std::fabs(s.y)};
}

Bounds2D SpriteRenderer::Bounds() const {
    Vector2 p = transform().position().xy();
    if (!sprite) return {p, p};
    Vector2 sz = DrawSize();
    bool fx = flipX != Mirrored(transform());
    float px = fx ? 1 - sprite->pivot.x : sprite->pivot.x;
    float py = flipY ? 1 - sprite->pivot.y : sprite->pivot.y;
    // Corners relative to the pivot, then turned.
    float a = ScreenTurn(transform()) * math::Deg2Rad;
    float c = std::cos(a), s = std::sin(a);
    Bounds2D b{p, p};
    bool first = true;
    for (float u : {-px, 1 - px}) {
        for (float v : {-py, 1 - py}) {
            Vector2 local{u * sz.x, v * sz.y};
            Vector2 w{p.x + local.x * c - local.y * s, p.y + local.x * s + local.y * c};
            if (first) b = {w, w};
            else b.Encapsulate(w);
            first = false;
        }
    }
    return b;
}

void SpriteRenderer::Draw(const WorldView& view) {
    if (!sprite || !sprite->texture) return;
    Vector2 sz = DrawSize();
    if (sz.x <= 0 || sz.y <= 0) return;
    Vector2 at = view.ToScreen(InterpolatedDrawPosition(transform(), view.alpha).xy());
    bool fx = flipX != Mirrored(transform());
    float px = fx ? 1 - sprite->pivot.x : sprite->pivot.x;
    float py = flipY ? 1 - sprite->pivot.y : sprite->pivot.y;
    float w = sz.x * view.pixelsPerUnit, h = sz.y * view.pixelsPerUnit;
    SDL_FRect dst{at.x - px * w, at.y - (1 - py) * h, w, h};

    SpriteDrawOptions o;
    o.color = color;
    o.flipX = fx;
    o.flipY = flipY;
    o.angle = -ScreenTurn(transform());  // screen angles turn clockwise
    o.pivot = {px, 1 - py};
    o.mode = drawMode;
    // Borders and tiles keep the sprite's own pixel size on screen.
    o.borderScale = view.pixelsPerUnit / (sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 16);
    view.graphics.DrawSprite(*sprite, dst, o);
}

void SpriteRenderer::Reflect(TypeBuilder<SpriteRenderer>& t) {
    t.Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Enum("drawMode", &SpriteRenderer::drawMode, {"Simple", "Sliced", "Tiled"})
        .Field("size", &SpriteRenderer::size, FieldRange::ColliderSize());
}

} // namespace ct
