/*
 * Adds the level's behaviour classes to the type registry the caller passes in, each under a
 * string spelled like its class. The function keeps no state of its own, so a new level behaviour
 * needs its include and its line here.
 */
#include "level/Components.h"

#include "level/ButtonFunction.h"
#include "level/CanvasObject.h"
#include "level/Finish.h"
#include "level/GameManager.h"
#include "level/HealthBar.h"
#include "level/MiniLocalization.h"
#include "level/PlayerHealth.h"
#include "platform/core/Reflection.h"

namespace ct {

void RegisterLevelComponents(TypeRegistry& types) {
    types.Register<GameManager>("GameManager", "Behaviour");
    types.Register<MiniLocalization>("MiniLocalization", "Behaviour");
    types.Register<ButtonFunction>("ButtonFunction", "Behaviour");
    types.Register<HealthBar>("HealthBar", "Behaviour");
    types.Register<CanvasObject>("CanvasObject", "Behaviour");
    types.Register<PlayerHealth>("PlayerHealth", "Behaviour");
    types.Register<Finish>("Finish", "Behaviour");
}

} // namespace ct
