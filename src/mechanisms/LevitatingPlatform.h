#pragma once
// LevitatingPlatform: a platform that travels its points exactly as a Saw does
// and carries the character standing on it.
//
// Carrying is parenting: when the character's body touches the platform its
// transform becomes a child of the platform's, so each step's move takes it
// along; when the touch ends (a jump, walking off) it becomes a top-level
// object again. The character is recognised by the object of the body that
// touched (its capsule or the stomp box under its feet), tagged "Player".
#include "mechanisms/Saw.h"

namespace ct {

class LevitatingPlatform : public Saw {
public:
    void OnCollisionEnter(const Collision2D& collision) override;
    void OnCollisionExit(const Collision2D& collision) override;
};

} // namespace ct
