#pragma once
// BodyPose: keeps one Box2D body and one transform in step (physics internals).
//
// The body's origin is the object's world position and its angle the object's
// turn about the screen axis. A mirrored object (turned 180 degrees about y, or
// scaled by -1 in x) keeps the angle of its unmirrored self; the mirroring goes
// into the collider shapes instead (see ShapeSink).
//
// Code moves are told from physics moves by comparing the transform's world pose
// with the one last seen or written; so a moving parent carries a body, too.
#include "platform/core/Math.h"

class b2Body;

namespace ct {

class Transform;

class BodyPose {
public:
    /// The body angle (radians) that a world rotation stands for.
    static float AngleOf(Quaternion worldRotation);
    /// Where a new body for `t` goes: its world position and angle, or 0 for a
    /// value that is not a number (Box2D would stop the program on it).
    static void Placement(const Transform& t, Vector2& position, float& angle);

    /// Remembers the current poses of both sides as in step.
    void Reset(const b2Body& body, const Transform& t);
    /// When the transform moved since it was last seen, puts the body there (its
    /// velocity kept) and returns true with the move in `moved`.
    bool Pull(b2Body& body, const Transform& t, Vector2& moved);
    /// When the body moved since it was last seen, writes its pose to the transform.
    void Push(const b2Body& body, Transform& t);

private:
    Vector3 seenPosition_;
    Quaternion seenRotation_;
    Vector2 bodyPosition_;
    float bodyAngle_ = 0;
};

} // namespace ct
