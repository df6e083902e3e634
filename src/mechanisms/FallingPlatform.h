#pragma once
// FallingPlatform: drops `fallDelay` seconds after the character lands on it
// and is back in place `timeToReturnPlatform` seconds after it began to fall.
//
// Resting it is a static body on layer 6 ("Ground"). FallPlatform makes it a
// dynamic body of mass 500 with gravity scale 2 on layer 8 ("Dying"), which
// collides with nothing in the project, so it drops through the character and
// the ground below; ApearingPlatform puts it back at its start position, static
// on layer 6, with the animator's "appearing" on for `offAnimationTime`.
// "fall" is on from the drop to the return (the rattling, flame-out frames).
//
// Every landing schedules its own fall (and so its own return); nothing
// cancels calls already pending. When the character's touch ends it is put
// under the platform's parent, so a platform it rode no longer carries it.
#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/physics/Rigidbody2D.h"

namespace ct {

template <class T> class TypeBuilder;

class FallingPlatform : public Behaviour {
public:
    float fallDelay = 1;
    float timeToReturnPlatform = 5;
    float offAnimationTime = 0.2f;
    /// Its own animator and body, taken on start.
    Ref<Animator> anim;
    /// Its position (x, y) on start; it returns there.
    Vector2 startPos;
    Ref<Rigidbody2D> rb;

    void OnStart() override;
    void OnCollisionEnter(const Collision2D& collision) override;
    void OnCollisionExit(const Collision2D& collision) override;

    /// Targets of its own delayed calls.
    void FallPlatform();
    void ApearingPlatform();
    void OffAppearingAnimation();

    static void Reflect(TypeBuilder<FallingPlatform>& t);

private:
    void SetFlag(const char* name, bool value);
};

} // namespace ct
