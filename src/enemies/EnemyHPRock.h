#pragma once
// EnemyHPRock: the hit points of a rock that splits when it dies. It sits on
// a child object (with its own rigid body and animator) of the object that
// carries the rock's Enemy movement.
//
// EnemyRockDeth (wired into EndDamage): "hit" on, the parent's Enemy off;
// then either the next rock of the chain (rocks[nextRockNumber - 2]) appears
// half a unit below this one, or, for the last rock (nextRockNumber 0), the
// body is thrown up at 10 with gravity scale 2. A nextRockNumber that names
// no template spawns nothing.
#include <vector>

#include "enemies/EnemyHP.h"

namespace ct {

class EnemyHPRock : public EnemyHP {
public:
    /// Number of the rock kind spawned on death; 0: the last of its chain.
    int nextRockNumber = 2;
    /// The rock kinds numbered 2, 3, ... at indices 0, 1, ...
    std::vector<Template> rocks = std::vector<Template>(2);

    void OnStart() override;
    void EnemyRockDeth();

    static void Reflect(TypeBuilder<EnemyHPRock>& t);

private:
    void DisableParentEnemy();
};

} // namespace ct
