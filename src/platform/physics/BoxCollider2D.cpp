/*
 * Registers the box's size for reflection and hands the sink one box in object units.
 */
#include "platform/physics/BoxCollider2D.h"

#include "platform/core/Reflection.h"
#include "platform/physics/ShapeSink.h"

namespace ct {

void BoxCollider2D::Reflect(TypeBuilder<BoxCollider2D>& t) { t.Field("size", &BoxCollider2D::size, FieldRange::ColliderSize()); }

void BoxCollider2D::BuildShape(ShapeSink& sink) const { sink.AddBox(offset, size); }

} // namespace ct
