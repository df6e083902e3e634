#pragma once
// Where to draw an object between physics steps.
//
// Bodies move in 0.02 s steps while frames come at any rate. Drawing the last
// step's pose makes motion stutter, so renderers and the follow camera draw an
// object moved by the nearest Rigidbody2D on it or an ancestor: its position
// between the body's last two steps (Rigidbody2D::InterpolatedPosition), plus
// the object's own offset from that body. Objects without a body draw where
// their transform is.
#include "platform/core/Math.h"

namespace ct {

class Transform;

/// The world position to draw `t` at; `alpha` is 0 (previous step) .. 1 (last step).
Vector3 InterpolatedDrawPosition(const Transform& t, float alpha);

} // namespace ct
