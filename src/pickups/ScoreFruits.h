#pragma once
// ScoreFruits: a fruit worth a fixed score. When the character ("Player")
// enters its trigger it adds `score` through GM.AddScore (doubled while the
// doubler runs; the manager plays the chained fruit sound), leaves a copy of
// `collectEffect` where it was and destroys its own object.
//
// Needs a trigger collider on its own object; anything not tagged "Player"
// (an enemy, the character's untagged stomp box) passes through it. Taken at
// most once: a second collider of the character reporting in the same step
// finds the fruit already destroyed.
#include "platform/core/Behaviour.h"
#include "platform/core/Template.h"

namespace ct {

template <class T> class TypeBuilder;
class Collider2D;

class ScoreFruits : public Behaviour {
public:
    /// Points given on pick-up.
    int score = 0;
    /// Spawned where the fruit was; give it an EffectDeleter so it goes away.
    Template collectEffect;

    void OnTriggerEnter(Collider2D& other) override;

    static void Reflect(TypeBuilder<ScoreFruits>& t);
};

} // namespace ct
