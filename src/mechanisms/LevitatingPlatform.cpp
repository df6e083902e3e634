#include "mechanisms/LevitatingPlatform.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collision2D.h"

namespace ct {

void LevitatingPlatform::OnCollisionEnter(const Collision2D& collision) {
    GameObject* other = collision.BodyObject();
    if (other && other->CompareTag("Player")) other->transform().SetParent(&transform());
}

void LevitatingPlatform::OnCollisionExit(const Collision2D& collision) {
    GameObject* other = collision.BodyObject();
    if (!other || !other->CompareTag("Player")) return;
    // Only a character this platform (or what holds it) still carries: one that
    // has already landed on other ground keeps riding that.
    Transform* parent = other->transform().parent();
    if (parent && (parent == &transform() || transform().IsChildOf(*parent))) other->transform().SetParent(nullptr);
}

} // namespace ct
