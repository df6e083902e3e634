/*
 * Hands seven pickup classes to the registry it is given, each as a template argument paired with
 * its class name as text and the name "Behaviour". It keeps no state of its own; the result lives
 * in the registry.
 */
#include "pickups/Components.h"

#include "pickups/AncientCrystal.h"
#include "pickups/AncientGate.h"
#include "pickups/Bonus.h"
#include "pickups/BonusBox.h"
#include "pickups/BonusManager.h"
#include "pickups/DimondCollect.h"
#include "pickups/ScoreFruits.h"
#include "platform/core/Reflection.h"

namespace ct {

void RegisterPickupsComponents(TypeRegistry& types) {
    types.Register<AncientCrystal>("AncientCrystal", "Behaviour");
    types.Register<AncientGate>("AncientGate", "Behaviour");
    types.Register<Bonus>("Bonus", "Behaviour");
    types.Register<BonusBox>("BonusBox", "Behaviour");
    types.Register<BonusManager>("BonusManager", "Behaviour");
    types.Register<DimondCollect>("DimondCollect", "Behaviour");
    types.Register<ScoreFruits>("ScoreFruits", "Behaviour");
}

} // namespace ct
