#pragma once
// What a contact event tells its receivers.
//
// Every Collision2D is seen from the receiving side: `otherCollider` is the
// receiver's own collider, `collider` the one it touched. Contact normals point
// FROM the other collider TOWARDS this one, so a box landing on the ground gets
// a normal of (0, 1).
#include <vector>

#include "platform/core/Math.h"

namespace ct {

class Collider2D;
class GameObject;
class Rigidbody2D;

struct ContactPoint2D {
    /// World position, halfway between the two surfaces.
    Vector2 point;
    /// Unit vector from the other collider towards this one.
    Vector2 normal;
    /// Distance between the surfaces at this point; negative while they overlap.
    float separation = 0;
};

struct Collision2D {
    /// The collider that was touched (the other party).
    Collider2D* collider = nullptr;
    /// The receiver's own collider.
    Collider2D* otherCollider = nullptr;
    /// The other party's object.
    GameObject* gameObject = nullptr;
    /// The other party's rigid body; null when it has none (static scenery).
    Rigidbody2D* rigidbody = nullptr;
    /// Velocity of the other party relative to this one at the moment of impact
    /// (other minus this, at the first contact point), in units per second.
    /// For a box falling onto still ground at 5 units/s it reads (0, 5).
    Vector2 relativeVelocity;
    /// Contact points as the touch began (empty for an exit).
    std::vector<ContactPoint2D> contacts;

    /// The other party as one body: the object of its rigid body when it has
    /// one (the character, when the stomp box under its feet is what touched),
    /// else the collider's own object. Use it to ask "who touched me?".
    GameObject* BodyObject() const;
};

} // namespace ct
