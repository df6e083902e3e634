#pragma once
// BossEnemy_2: a boss that runs at the character. Once the fight has started
// (see BossEnemy_1) and while the character is alive, it compares heights:
// when | |y of the character| - |y of the boss| | < distanceChangeReaction it
// turns to face the character (isRight true when the character is more than
// 0.1 units toward decreasing x, false when more than 0.1 toward increasing x;
// inside that band it keeps its facing) and runs at `speed`. Otherwise it
// patrols as Enemy does. After the character's death it does nothing more, so
// its body keeps its last velocity.
//
// As with every kind: isRight true pairs with a negative speed (see Enemy.h).
#include "enemies/BossEnemy_1.h"

namespace ct {

class PlayerHealth;

class BossEnemy_2 : public BossEnemy_1 {
public:
    /// Height difference (world units) under which it reacts to the character.
    float distanceChangeReaction = 0;
    /// The character and its health, taken on start from GM.activePlayer.
    Ref<GameObject> player;
    Ref<PlayerHealth> PH;

    void OnStart() override;
    void Moove() override;
    void Flip() override;

    static void Reflect(TypeBuilder<BossEnemy_2>& t);
};

} // namespace ct
