#include "enemies/Components.h"

#include "enemies/BossEnemy_1.h"
#include "enemies/BossEnemy_2.h"
#include "enemies/BossHP.h"
#include "enemies/EndGate.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyHP.h"
#include "enemies/EnemyHPRock.h"
#include "enemies/EnergyCrystal.h"
#include "enemies/LevelPeaceMoove.h"
#include "platform/core/Reflection.h"

namespace ct {

void RegisterEnemiesComponents(TypeRegistry& types) {
    types.Register<Enemy>("Enemy", "Behaviour");
    types.Register<EnemyHP>("EnemyHP", "Behaviour");
    types.Register<EnemyHPRock>("EnemyHPRock", "EnemyHP");
    types.Register<BossEnemy_1>("BossEnemy_1", "Enemy");
    types.Register<BossEnemy_2>("BossEnemy_2", "BossEnemy_1");
    types.Register<BossHP>("BossHP", "EnemyHP");
    types.Register<LevelPeaceMoove>("LevelPeaceMoove", "Behaviour");
    types.Register<EnergyCrystal>("EnergyCrystal", "Behaviour");
    types.Register<EndGate>("EndGate", "Behaviour");
}

} // namespace ct
