/*
 * Exposes the collider's point list to scene files through reflection and hands it to the shape
 * sink as one chain.
 */
#include "platform/physics/EdgeCollider2D.h"

#include "platform/core/Reflection.h"
#include "platform/physics/ShapeSink.h"

namespace ct {

void EdgeCollider2D::Reflect(TypeBuilder<EdgeCollider2D>& t) { t.Field("points", &EdgeCollider2D::points, FieldRange::WorldCoordinate()); }

void EdgeCollider2D::BuildShape(ShapeSink& sink) const { sink.AddChain(points.data(), points.size(), offset); }

} // namespace ct
