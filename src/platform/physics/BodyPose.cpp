/*
 * Passes movement both ways between a Box2D body and a transform, using the poses last seen on
 * each side to tell which one moved. Pull carries code moves to the body and Push carries body
 * moves back; each records both sides afterwards, so neither mistakes the other's write for a new
 * move.
 */
#include "platform/physics/BodyPose.h"

#include <cmath>

#include <box2d/box2d.h>

#include "platform/core/Transform.h"

namespace ct {

float BodyPose::AngleOf(Quaternion r) {
    Vector3 ex = r * Vector3{1, 0, 0};
    Vector3 ey = r * Vector3{0, 1, 0};
    // Negative when mirrored; x is then flipped back. A 180 degree turn about y gives ex (-1, 0),
    // det -1, x (1, 0) and angle 0.
    float det = ex.x * ey.y - ex.y * ey.x;
    Vector2 x = det < 0 ? Vector2{-ex.x, -ex.y} : Vector2{ex.x, ex.y};
    if (x.SqrLength() < 1e-12f) return 0;  // seen edge-on; no screen angle
    return std::atan2(x.y, x.x);
}

void BodyPose::Placement(const Transform& t, Vector2& position, float& angle) {
    Vector3 p = t.position();
    position = std::isfinite(p.x) && std::isfinite(p.y) ? Vector2{p.x, p.y} : Vector2{};
    angle = AngleOf(t.rotation());
    if (!std::isfinite(angle)) angle = 0;
}

void BodyPose::Reset(const b2Body& body, const Transform& t) {
    seenPosition_ = t.position();
    seenRotation_ = t.rotation();
    bodyPosition_ = {body.GetPosition().x, body.GetPosition().y};
    bodyAngle_ = body.GetAngle();
}

bool BodyPose::Pull(b2Body& body, const Transform& t, Vector2& moved) {
    Vector3 p = t.position();
    Quaternion r = t.rotation();
    if (p.x == seenPosition_.x && p.y == seenPosition_.y && r == seenRotation_) return false;
    seenPosition_ = p;
    seenRotation_ = r;
    float angle = AngleOf(r);
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(angle)) return false;  // Box2D would stop
    b2Vec2 before = body.GetPosition();
    body.SetTransform({p.x, p.y}, angle);
    bodyPosition_ = {p.x, p.y};
    // Read back from the body because Push compares angles exactly.
    bodyAngle_ = body.GetAngle();
    moved = {p.x - before.x, p.y - before.y};
    return true;
}

void BodyPose::Push(const b2Body& body, Transform& t) {
    b2Vec2 bp = body.GetPosition();
    float angle = body.GetAngle();
    if (bp.x == bodyPosition_.x && bp.y == bodyPosition_.y && angle == bodyAngle_) return;
    if (angle != bodyAngle_) {
        // Turn about the screen axis by the step's change; a mirrored object stays mirrored.
        float delta = (angle - bodyAngle_) * math::Rad2Deg;
        t.SetRotation(Quaternion::AngleAxis(delta, {0, 0, 1}) * t.rotation());
    }
    Vector3 p = t.position();
    t.SetPosition({bp.x, bp.y, p.z});
    // Read back instead of copied from the body: the trip through the parent's space can round,
    // and Pull would take the difference for a code move.
    seenPosition_ = t.position();
    seenRotation_ = t.rotation();
    bodyPosition_ = {bp.x, bp.y};
    bodyAngle_ = angle;
}

} // namespace ct
