/*
 * Shifts an object's position by its moving body's interpolation lag.
 */
#include "platform/render/PoseInterpolation.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody2D.h"

namespace ct {

Vector3 InterpolatedDrawPosition(const Transform& t, float alpha) {
    Vector3 p = t.position();
    const Rigidbody2D* body = t.gameObject().GetComponentInParent<Rigidbody2D>();
    if (!body || !body->simulated || body->bodyType == RigidbodyType2D::Static) return p;
    // With the body at x = 2 and interpolated to 1.9, a child at 3 is drawn at 2.9.
    Vector2 lag = body->InterpolatedPosition(alpha) - body->position();
    return {p.x + lag.x, p.y + lag.y, p.z};
}

} // namespace ct
