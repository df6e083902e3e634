#pragma once
// TouchingPlayer: the character behind a collider that touched a pickup, or
// null. The collider's own object counts when it is tagged "Player"; so does
// the object of the body it rides on, so a collider on a child of the
// character (the stomp box under its feet) stands for the character too.
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace ct {

inline GameObject* TouchingPlayer(Collider2D* collider) {
    if (!collider) return nullptr;
    GameObject& own = collider->gameObject();
    if (own.CompareTag("Player")) return &own;
    Rigidbody2D* body = collider->attachedRigidbody();
    if (body && body->gameObject().CompareTag("Player")) return &body->gameObject();
    return nullptr;
}

} // namespace ct
