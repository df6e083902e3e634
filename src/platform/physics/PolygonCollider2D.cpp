/*
 * Exposes the points to reflection and hands them to the shape sink as one outline, with the
 * collider's offset passed separately.
 */
#include "platform/physics/PolygonCollider2D.h"

#include "platform/core/Reflection.h"
#include "platform/physics/ShapeSink.h"

namespace ct {

void PolygonCollider2D::Reflect(TypeBuilder<PolygonCollider2D>& t) { t.Field("points", &PolygonCollider2D::points, FieldRange::WorldCoordinate()); }

void PolygonCollider2D::BuildShape(ShapeSink& sink) const { sink.AddPolygon(points.data(), points.size(), offset); }

} // namespace ct
