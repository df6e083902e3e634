#pragma once
// DimondCollect: a diamond, one diamond of the player's wallet. When the
// character ("Player") enters its trigger it leaves a copy of `collectEffect`,
// plays GM.dimondSound, adds 1 through GM.AddDimond (which flashes the counter
// and plays dimondSound again: the clip sounds twice at once, on purpose) and
// destroys its own object.
//
// Needs a trigger collider on its own object; only the character takes it,
// and only once (see ScoreFruits.h).
#include "platform/core/Behaviour.h"
#include "platform/core/Template.h"

namespace ct {

template <class T> class TypeBuilder;
class Collider2D;

class DimondCollect : public Behaviour {
public:
    /// Spawned where the diamond was.
    Template collectEffect;

    void OnTriggerEnter(Collider2D& other) override;

    static void Reflect(TypeBuilder<DimondCollect>& t);
};

} // namespace ct
