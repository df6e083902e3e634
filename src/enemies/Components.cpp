#include "enemies/Components.h"

#include "enemies/Enemy.h"
#include "enemies/EnemyHP.h"
#include "enemies/EnemyHPRock.h"
#include "platform/core/Reflection.h"

namespace ct {

void RegisterEnemiesComponents(TypeRegistry& types) {
    types.Register<Enemy>("Enemy", "Behaviour");
    types.Register<EnemyHP>("EnemyHP", "Behaviour");
    types.Register<EnemyHPRock>("EnemyHPRock", "EnemyHP");
}

} // namespace ct
