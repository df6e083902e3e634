#include "enemies/EnemyHP.h"

#include "platform/core/Reflection.h"

namespace ct {

void EnemyHP::Reflect(TypeBuilder<EnemyHP>& t) {
    t.Field("enemyHitPoint", &EnemyHP::enemyHitPoint).Operation("TakeDamage", &EnemyHP::TakeDamage);
}

void EnemyHP::OnStart() { currentHitPoint = enemyHitPoint; }

void EnemyHP::TakeDamage(int damage) { currentHitPoint -= damage; }

} // namespace ct
