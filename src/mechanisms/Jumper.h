#pragma once
// Jumper: a jump pad. When the character's body touches it, "go" goes on (the
// squash-and-spring frames), jumpSound plays and the character's body gets an
// impulse of (0, jumpForce): with mass 1 its upward speed grows by jumpForce
// units per second at once, on top of whatever speed it had. "go" goes off
// when the touch ends.
//
// Units: jumpForce is an impulse (mass units x units per second). Box2D caps
// speeds at 100 units per second.
//
// The character may touch it with its capsule and its stomp box in one
// landing; it is launched once per physics step all the same.
#include <memory>

#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"

namespace ct {

template <class T> class TypeBuilder;
class AudioClip;

class Jumper : public Behaviour {
public:
    float jumpForce = 500;
    std::shared_ptr<AudioClip> jumpSound;
    /// Its own animator, taken on start.
    Ref<Animator> anim;

    void OnStart() override;
    void OnCollisionEnter(const Collision2D& collision) override;
    void OnCollisionExit(const Collision2D& collision) override;

    static void Reflect(TypeBuilder<Jumper>& t);

private:
    /// Physics step of the last launch, so two colliders of one body launch it once.
    float launchedAt_ = -1;
    Ref<GameObject> launched_;
};

} // namespace ct
