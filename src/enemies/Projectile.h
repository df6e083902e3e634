#pragma once
// Projectile: a shot that flies `speed` units per physics step (not per
// second) along its own x axis; the sign is the direction, and a shooter
// facing decreasing x negates it on its copy. It bursts (Delete: a copy of
// `effect` where it is, and the shot is destroyed) when it touches something
// tagged "Ground" (or on the Ground layer, as the terrain is) or "Traps"
// (solid, or a "Traps" trigger) or the character
// (whose PlayerHealth takes `damage`, unless shielded or still recovering),
// and at the end of destroyTime seconds. It flies on through anything else.
//
// Its body (dynamic, no gravity) is moved through each step, so a fast shot
// cannot pass through thin ground between two steps.
#include "platform/core/Behaviour.h"
#include "platform/core/Template.h"

namespace ct {

template <class T> class TypeBuilder;
class Collider2D;

class Projectile : public Behaviour {
public:
    int damage = 1;
    float speed = 0;
    float destroyTime = 5;
    Template effect;

    void OnStart() override;
    void OnPhysicsStep() override;
    void OnCollisionEnter(const Collision2D& collision) override;
    void OnTriggerEnter(Collider2D& other) override;
    /// Bursts: the effect where the shot is, and the shot is gone.
    void Delete();

    /// The character a shot touched: an object tagged "Player", or any collider
    /// of its body (the stomp box under its feet is the character too); else null.
    static GameObject* CharacterOf(const Collision2D& collision);
    /// Ground a shot bursts on: tagged "Ground", or anything on the Ground layer
    /// (the level's terrain is not tagged, so that the character never rides it).
    static bool IsGround(const GameObject& o);

    static void Reflect(TypeBuilder<Projectile>& t);

private:
    /// Ground or traps: stops and bursts.
    void Stop();
};

} // namespace ct
