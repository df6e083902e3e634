/*
 * Resolves a contact's other party to its rigid body's object, else gameObject.
 */
#include "platform/physics/Collision2D.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody2D.h"

namespace ct {

GameObject* Collision2D::BodyObject() const { return rigidbody ? &rigidbody->gameObject() : gameObject; }

} // namespace ct
