/*
 * Turns the object toward one of two orientations at a limited angular speed, measuring the
 * remaining angle afresh on each physics step, so a change of goal midway simply turns it from
 * where it is.
 */
#include "mechanisms/SpikeBallControlled.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"

namespace ct {

void SpikeBallControlled::OnPhysicsStep() {
    const Quaternion goal = directionPlus ? target : deviation;
    const Quaternion q = transform().rotation();
    const float most = step * engine().time().FixedDeltaTime();
    // A quaternion and its negative are the same rotation, hence the absolute value; the cap at 1
    // keeps rounding from making acos return NaN.
    const float c = std::min(std::fabs(Quaternion::Dot(q, goal)), 1.f);
    const float between = c > 0.999999f ? 0.f : 2.f * std::acos(c) * 57.29578f;
    if (between == 0) {
        transform().SetRotation(goal);
        return;
    }
    // The fraction is the allowed turn over the remaining one: 2 of 90 degrees gives about 0.022,
    // while 2 of 1 is capped at 1 and lands on the goal.
    transform().SetRotation(Quaternion::Slerp(q, goal, std::min(1.f, most / between)));
}

void SpikeBallControlled::Reflect(TypeBuilder<SpikeBallControlled>& t) {
    t.Field("step", &SpikeBallControlled::step)
        .Field("deviation", &SpikeBallControlled::deviation)
        .Field("target", &SpikeBallControlled::target)
        .Field("directionPlus", &SpikeBallControlled::directionPlus)
        .Operation("SetDirectionPlus", &SpikeBallControlled::SetDirectionPlus);
}

} // namespace ct
