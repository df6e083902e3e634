#include "pickups/Components.h"

#include "pickups/AncientCrystal.h"
#include "pickups/AncientGate.h"
#include "pickups/DimondCollect.h"
#include "pickups/ScoreFruits.h"
#include "platform/core/Reflection.h"

namespace ct {

void RegisterPickupsComponents(TypeRegistry& types) {
    types.Register<AncientCrystal>("AncientCrystal", "Behaviour");
    types.Register<AncientGate>("AncientGate", "Behaviour");
    types.Register<DimondCollect>("DimondCollect", "Behaviour");
    types.Register<ScoreFruits>("ScoreFruits", "Behaviour");
}

} // namespace ct
