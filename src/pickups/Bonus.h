#pragma once
// Bonus: a bonus fruit. When the character enters its trigger it gives the
// power-up of its kind, leaves a copy of `effect` where it was and is gone
// (also when the power-up had nothing to add, say a strawberry at full health).
//   timeApple       GM.AddTime(timeToAdd) (the bonus sound comes from there)
//   lifeStrawberry  PlayerHealth.AddHealth(1) on the character (its sound too)
//   shieldCherry    GM.BM.GiveShield(shieldDelay): the shield whatever the
//                   booster stock (shieldDelay has no useful default: set it)
//   speedBoots      GM.BM.OnSpeed(speedBoost, speedBoostDelay)
//   scoreDoubler    the bonus sound, then GM.BM.OnDoubler(doublerDelay)
// Needs a trigger collider on its own object. Anything that is not the
// character passes through; a fruit is taken once even when two colliders of
// the character reach it in the same step.
#include "pickups/BonusFruits.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Template.h"

namespace ct {

template <class T> class TypeBuilder;
class Collider2D;

class Bonus : public Behaviour {
public:
    bonusFruits fruit = bonusFruits::timeApple;
    /// Spawned where the fruit was picked up; give it an effect that removes itself.
    Template effect;
    /// Seconds of shield (shieldCherry).
    int shieldDelay = 0;
    /// Seconds of level time (timeApple).
    int timeToAdd = 30;
    /// Run speed added (speedBoots), in units per second.
    int speedBoost = 5;
    /// Seconds of speed boost (speedBoots).
    int speedBoostDelay = 7;
    /// Seconds of score doubler (scoreDoubler).
    int doublerDelay = 10;

    void OnTriggerEnter(Collider2D& other) override;

    static void Reflect(TypeBuilder<Bonus>& t);

private:
    void ActivateBonus(GameObject& player);
};

} // namespace ct
