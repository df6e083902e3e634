#pragma once
// The waypoint flight of the bee and the bird: back and forth along a chain of
// at least two points, 0, 1, ..., last, last - 1, ..., 0, 1, ... for ever.
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace ct {

class Transform;

namespace waypoints {

/// Picks the next point when `at` is within `changeTarget` (in x and y) of the
/// current one. True when the chain turned at one of its ends. A chain of
/// fewer than two points stays on point 0 (it has nowhere to turn to).
bool Advance(const std::vector<Ref<Transform>>& points, Vector3 at, float changeTarget, int& targetNumber,
             bool& straight);

/// The current point's position; `at` when the point is missing.
Vector3 Current(const std::vector<Ref<Transform>>& points, int targetNumber, Vector3 at);

} // namespace waypoints
} // namespace ct
