/*
 * Enters the enemy behaviours in the type registry, each under a name string together with the
 * name of its base type. RegisterEnemiesComponents is one flat run of Register calls without
 * branches or state of its own, and the registry passed in receives everything. Bases that are
 * themselves in the table come before the types that name them.
 */
#include "enemies/Components.h"

#include "enemies/BeeProjectile.h"
#include "enemies/BossEnemy_1.h"
#include "enemies/BossEnemy_2.h"
#include "enemies/BossHP.h"
#include "enemies/EndGate.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyBee.h"
#include "enemies/EnemyBird.h"
#include "enemies/EnemyGhost.h"
#include "enemies/EnemyHP.h"
#include "enemies/EnemyHPRock.h"
#include "enemies/EnemyPig.h"
#include "enemies/EnemyRino.h"
#include "enemies/EnemySnail.h"
#include "enemies/EnemyTrunk.h"
#include "enemies/EnemyTurtle.h"
#include "enemies/EnergyCrystal.h"
#include "enemies/LevelPeaceMoove.h"
#include "enemies/PlantEnemy.h"
#include "enemies/Projectile.h"
#include "platform/core/Reflection.h"

namespace ct {

void RegisterEnemiesComponents(TypeRegistry& types) {
    // The base is given as plain text beside the template argument, so a class that gets a new
    // base in its header needs the string here changed as well.
    types.Register<Enemy>("Enemy", "Behaviour");
    types.Register<EnemyPig>("EnemyPig", "Enemy");
    types.Register<EnemyRino>("EnemyRino", "Enemy");
    types.Register<EnemySnail>("EnemySnail", "Enemy");
    types.Register<EnemyTurtle>("EnemyTurtle", "Enemy");
    types.Register<EnemyTrunk>("EnemyTrunk", "Enemy");
    types.Register<EnemyBee>("EnemyBee", "Enemy");
    types.Register<EnemyBird>("EnemyBird", "Enemy");
    types.Register<EnemyGhost>("EnemyGhost", "Enemy");
    types.Register<PlantEnemy>("PlantEnemy", "Enemy");
    types.Register<EnemyHP>("EnemyHP", "Behaviour");
    types.Register<EnemyHPRock>("EnemyHPRock", "EnemyHP");
    types.Register<Projectile>("Projectile", "Behaviour");
    // Sits directly under Behaviour, not under Projectile.
    types.Register<BeeProjectile>("BeeProjectile", "Behaviour");
    types.Register<BossEnemy_1>("BossEnemy_1", "Enemy");
    // The names form the chain BossEnemy_2, BossEnemy_1, Enemy, Behaviour, so this line follows
    // the one for BossEnemy_1.
    types.Register<BossEnemy_2>("BossEnemy_2", "BossEnemy_1");
    types.Register<BossHP>("BossHP", "EnemyHP");
    types.Register<LevelPeaceMoove>("LevelPeaceMoove", "Behaviour");
    types.Register<EnergyCrystal>("EnergyCrystal", "Behaviour");
    types.Register<EndGate>("EndGate", "Behaviour");
}

} // namespace ct
