#pragma once
// EnemyHP: an enemy's hit points. The character's stomps (PlayerMoovement's
// contact handling and the Stomper on its feet) call TakeDamage with 1.
//
// This is the base the enemy kinds extend: hit points are filled on start and
// TakeDamage takes them off. The hit and death reactions (score, diamond
// drop, event lists, removal) belong to the enemies and go in overrides or
// here as the enemy family grows.
#include "platform/core/Behaviour.h"

namespace ct {

template <class T> class TypeBuilder;

class EnemyHP : public Behaviour {
public:
    /// Hit points at start (0 when not set: the first hit kills).
    int enemyHitPoint = 0;

    /// currentHitPoint = enemyHitPoint. Overrides call it when they need the fill.
    void OnStart() override;
    /// Takes `damage` hit points off; they may go negative.
    virtual void TakeDamage(int damage);

    static void Reflect(TypeBuilder<EnemyHP>& t);

protected:
    int currentHitPoint = 0;
};

} // namespace ct
