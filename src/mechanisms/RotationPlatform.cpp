/*
 * Adds a fixed turn in the object's own space on each physics step, on top of its current
 * rotation.
 */
#include "mechanisms/RotationPlatform.h"

#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"

namespace ct {

void RotationPlatform::OnPhysicsStep() { transform().Rotate({0, 0, rotationSpeed}, Space::Self); }

void RotationPlatform::Reflect(TypeBuilder<RotationPlatform>& t) {
    t.Field("rotationSpeed", &RotationPlatform::rotationSpeed);
}

} // namespace ct
