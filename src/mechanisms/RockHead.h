#pragma once
// RockHead: a stone block that dashes when the character comes near, stops at
// the ground and dashes the other way next time.
//
// Its trigger colliders (a detection zone round its path, and a hurt box a
// little larger than the block) report to it through its rigid body. The first
// of the character's colliders to come in arms it: tag "dethzone" (touching it
// kills), "Blend" 0, and every physics step an impulse of `force` in the dash
// direction, so it keeps accelerating. Hitting an object tagged "Ground" ends
// the dash: "Blend" shows which side struck (vertical up 0.45, down 0.23,
// horizontal right 0.95, left 0.85), "hit" goes false and the direction flips.
// While the character stays inside it does not dash again. When the last of
// the character's colliders has left, it is idle: tag "Traps" (a touch of its
// hurt box costs 1 hit point), "Blend" 0, and a dash under way stops being
// pushed; it coasts on and still ends at the ground as above. Ground it
// touches without having dashed (resting against its stop at the start) is no
// end of a dash and does not turn it round.
//
// Counting the character's colliders in and out (rather than reacting to each
// event) keeps a character that crosses both of its triggers, or touches them
// with its capsule and its stomp box, from re-arming it or disarming it while
// still inside.
#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/physics/Rigidbody2D.h"

namespace ct {

template <class T> class TypeBuilder;

class RockHead : public Behaviour {
public:
    /// Impulse applied in each physics step of a dash (mass units x units/s).
    float force = 0;
    /// Dashes up and down when true, sideways when false.
    bool isVertical = true;
    /// Next dash goes down (vertical) or left (horizontal) when true. Flips after each dash.
    bool isLeft = true;
    /// True while a dash is under way.
    bool detect = false;
    /// Its own body and animator, taken on start.
    Ref<Rigidbody2D> rb;
    Ref<Animator> anim;

    void OnStart() override;
    void OnPhysicsStep() override;
    void OnTriggerEnter(Collider2D& other) override;
    void OnTriggerExit(Collider2D& other) override;
    void OnCollisionEnter(const Collision2D& collision) override;

    /// The direction of the next (or current) dash, a unit vector.
    Vector2 DashDirection() const;

    static void Reflect(TypeBuilder<RockHead>& t);

private:
    void SetBlend(float value);
    /// The character's colliders now inside this rock head's triggers.
    int playerInside_ = 0;
    /// From the arming to the ground: a dash that has not reached the ground yet.
    bool dashing_ = false;
};

} // namespace ct
