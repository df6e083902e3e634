#pragma once
// Stomper: the stomp box on the character's feet. Sits on a child object of
// the character with a (solid) collider of its own; when that collider comes
// down on an enemy it takes one hit point and bounces the character up.
//
// Its threshold is steeper than PlayerMoovement's own stomp test (0.7 against
// 0.05): only a landing from nearly straight above counts. When both the stomp
// box and the character's collider touch the enemy in one landing, both tests
// run and each takes a hit point.
#include <memory>

#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/physics/Rigidbody2D.h"

namespace ct {

template <class T> class TypeBuilder;
class AudioClip;
struct Collision2D;

class Stomper : public Behaviour {
public:
    /// Upward speed given to the character after a stomp (units per second).
    float bounceForce = 10;
    /// The character's body and animator: those of the parent object, taken on start.
    Ref<Rigidbody2D> rb;
    Ref<Animator> anim;
    std::shared_ptr<AudioClip> enemyDamageSound;

    /// True when this stomp box counts `collision` (received on its own
    /// collider) as a stomp: live, an "Enemy" with hit points, normal.y above 0.7.
    /// The character's own handler asks, so that one touch takes one hit point.
    bool Stomps(const Collision2D& collision) const;

    void OnStart() override;
    void OnCollisionEnter(const Collision2D& collision) override;

    static void Reflect(TypeBuilder<Stomper>& t);
};

} // namespace ct
