/*
 * Sets a pendulum angle directly from the game time, so no error builds up from step to step.
 */
#include "mechanisms/SpikeBall.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"

namespace ct {

void SpikeBall::OnPhysicsStep() {
    // The sine takes radians: with deviation 60 the angle is 0 at time 0, 60 at about 1.57 s and
    // -60 at about 4.71 s.
    angle = std::sin(engine().time().GameTime()) * float(deviation);
    transform().SetRotation(Quaternion::Euler(0, 0, angle));
}

void SpikeBall::Reflect(TypeBuilder<SpikeBall>& t) {
    t.Field("angle", &SpikeBall::angle).Field("deviation", &SpikeBall::deviation);
}

} // namespace ct
