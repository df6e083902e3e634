#pragma once
// FireTraps: a fire vent that lights `delay` seconds after the character steps
// on it and goes out `delay` seconds after it leaves.
//
// Stepping on it sets the vent animator's "hit" (warming) at once; the routine
// OnOffFire then waits and shows the fire object `traps` (its hurting trigger,
// tagged "Traps", and its flames). Leaving waits the same and hides it again,
// turning "hit" off. Each arrival or departure stops the routine of the one
// before, so only the last counts: off again before the wait is over, the fire
// never shows. The waits count scaled time, so the pause holds them.
//
// Its sensor is a trigger on the vent's own object; the character is the
// collider's object tagged "Player" (the stomp box is not), so one step on it is
// one arrival.
#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace ct {

template <class T> class TypeBuilder;

class FireTraps : public Behaviour {
public:
    /// Seconds between the character's arrival or departure and the fire switching.
    float delay = 1;
    /// The fire itself, shown and hidden.
    Ref<GameObject> traps;
    /// The vent's animator.
    Ref<Animator> anim;

    void OnTriggerEnter(Collider2D& other) override;
    void OnTriggerExit(Collider2D& other) override;

    /// Waits `delay`, then shows (on) or hides (off) the fire.
    Routine OnOffFire(bool on);

    static void Reflect(TypeBuilder<FireTraps>& t);
};

} // namespace ct
