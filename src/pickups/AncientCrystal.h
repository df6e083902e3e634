#pragma once
// AncientCrystal: one of a level's three ancient crystals, resting on a stone
// (another object, which stays). When the character ("Player") enters its
// trigger it calls GM.AddCrystatls (sound, next crystal icon, crystalAmount
// + 1), sets the stone animator's flag "off" (the stone goes dark: see
// assets/anim/crystalstone.json), leaves a copy of `collectEffect` and
// destroys its own object.
//
// Needs a trigger collider on its own object; only the character takes it,
// and only once (see ScoreFruits.h).
#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Template.h"

namespace ct {

template <class T> class TypeBuilder;
class Collider2D;

class AncientCrystal : public Behaviour {
public:
    /// Spawned where the crystal was.
    Template collectEffect;
    /// The animator of the stone under the crystal; needs a bool "off".
    Ref<Animator> stoneAnim;

    void OnTriggerEnter(Collider2D& other) override;

    static void Reflect(TypeBuilder<AncientCrystal>& t);
};

} // namespace ct
