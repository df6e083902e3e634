/*
 * Describes a circle collider's shape as one scaled circle.
 */
#include "platform/physics/CircleCollider2D.h"

#include <algorithm>

#include "platform/core/Reflection.h"
#include "platform/physics/ShapeSink.h"

namespace ct {

void CircleCollider2D::Reflect(TypeBuilder<CircleCollider2D>& t) { t.Field("radius", &CircleCollider2D::radius, FieldRange::ColliderSize()); }

void CircleCollider2D::BuildShape(ShapeSink& sink) const {
    Vector2 s = sink.scale();
    // The centre goes in object units, the radius already scaled: 0.5 under scale (2, 3) becomes
    // 1.5.
    sink.AddCircle(offset, radius * std::max(s.x, s.y));
}

} // namespace ct
