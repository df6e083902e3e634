#include "enemies/Components.h"

#include "enemies/EnemyHP.h"
#include "platform/core/Reflection.h"

namespace ct {

void RegisterEnemiesComponents(TypeRegistry& types) { types.Register<EnemyHP>("EnemyHP", "Behaviour"); }

} // namespace ct
