#include "platform/physics/CapsuleCollider2D.h"

#include <algorithm>

#include <box2d/b2_common.h>

#include "platform/core/Reflection.h"
#include "platform/physics/ShapeSink.h"

namespace ct {

void CapsuleCollider2D::Reflect(TypeBuilder<CapsuleCollider2D>& t) {
    t.Field("size", &CapsuleCollider2D::size, FieldRange::ColliderSize()).Enum("direction", &CapsuleCollider2D::direction, {"Vertical", "Horizontal"});
}

void CapsuleCollider2D::BuildShape(ShapeSink& sink) const {
    // Work in scaled units so the ends stay round under an uneven scale, then
    // hand the centres back in object units.
    Vector2 s = sink.scale();
    bool vertical = direction == CapsuleDirection2D::Vertical;
    float across = vertical ? size.x * s.x : size.y * s.y;  // diameter of the ends
    float along = vertical ? size.y * s.y : size.x * s.x;
    float radius = across * 0.5f;
    float half = std::max(0.f, along * 0.5f - radius);  // centre of an end from the middle
    float alongScale = vertical ? s.y : s.x;
    float halfLocal = alongScale > 0 ? half / alongScale : 0;
    Vector2 axis = vertical ? Vector2{0, 1} : Vector2{1, 0};
    sink.AddCircle(offset + axis * halfLocal, radius);
    if (half <= 1e-4f) return;
    sink.AddCircle(offset - axis * halfLocal, radius);
    // Box2D pads every polygon with a skin of b2_polygonRadius and circles with
    // none. A box as thick as the ends would reach past them by its own skin
    // plus the other polygon's, and its corners would then catch on the seam
    // between two flush pieces (a running character stopped dead there). Thinned
    // by both skins and the slop the ends may sink, it never touches what the
    // ends rest on: the flat sides only fill the gap between the ends.
    constexpr float kInset = 2 * b2_polygonRadius + b2_linearSlop;
    float thick = across > 4 * kInset ? across - 2 * kInset : across;
    float acrossScale = vertical ? s.x : s.y;
    float thickLocal = acrossScale > 0 ? thick / acrossScale : 0;
    Vector2 box = vertical ? Vector2{thickLocal, 2 * halfLocal} : Vector2{2 * halfLocal, thickLocal};
    sink.AddBox(offset, box);
}

} // namespace ct
