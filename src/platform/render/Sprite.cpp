/*
 * Builds sprites from a texture and a pixel rectangle, and converts that rectangle to world units.
 */
#include "platform/render/Sprite.h"

namespace ct {

std::shared_ptr<Sprite> Sprite::Make(std::shared_ptr<Texture> texture, Vector2 pivot, float pixelsPerUnit) {
    PixelRect r{0, 0, texture ? texture->width() : 0, texture ? texture->height() : 0};
    return Make(std::move(texture), r, pivot, pixelsPerUnit);
}

std::shared_ptr<Sprite> Sprite::Make(std::shared_ptr<Texture> texture, PixelRect rect, Vector2 pivot,
                                     float pixelsPerUnit) {
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    // Zero, negative and NaN densities fail this test and become 16.
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 16;
    return s;
}

Vector2 Sprite::WorldSize() const {
    // The field is public and may change after Make, so the divisor is checked again. A 32x16
    // rectangle at 16 gives 2x1.
    float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 16;
    return {float(rect.w) / ppu, float(rect.h) / ppu};
}

} // namespace ct
