/*
 * Steps a target index back and forth along a list of points. The caller owns targetNumber and
 * straight and passes them to each Advance call, which changes them in place.
 */
#include "enemies/WaypointChain.h"

#include "platform/core/Transform.h"

namespace ct::waypoints {

Vector3 Current(const std::vector<Ref<Transform>>& points, int targetNumber, Vector3 at) {
    // A missing point counts as reached, its distance being 0, so with a positive changeTarget the
    // chain steps past it.
    if (targetNumber < 0 || size_t(targetNumber) >= points.size() || !points[size_t(targetNumber)]) return at;
    return points[size_t(targetNumber)]->position();
}

bool Advance(const std::vector<Ref<Transform>>& points, Vector3 at, float changeTarget, int& targetNumber,
             bool& straight) {
    // One point (or none) would step the chain to -1; it stays put instead.
    if (points.size() < 2) {
        targetNumber = 0;
        return false;
    }
    const Vector3 c = Current(points, targetNumber, at);
    if (Vector2::Distance(c.xy(), at.xy()) >= changeTarget) return false;
    const int last = int(points.size()) - 1;
    if (straight) {
        if (targetNumber >= last) {
            // With three points, reaching 2 on the way up makes 1 the next target.
            targetNumber = last - 1;
            straight = false;
            return true;
        }
        ++targetNumber;
        return false;
    }
    if (targetNumber > 0) {
        --targetNumber;
        return false;
    }
    targetNumber = 1;
    straight = true;
    return true;
}

} // namespace ct::waypoints
