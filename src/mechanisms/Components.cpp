/*
 * Registers the level mechanisms with the type registry, pairing each class with its own name and
 * the name of its base type.
 */
#include "mechanisms/Components.h"

#include "mechanisms/FallingPlatform.h"
#include "mechanisms/FireTraps.h"
#include "mechanisms/Jumper.h"
#include "mechanisms/LevitatingPlatform.h"
#include "mechanisms/RockHead.h"
#include "mechanisms/RotationPlatform.h"
#include "mechanisms/Saw.h"
#include "mechanisms/SpawnerPerformance.h"
#include "mechanisms/SpikeBall.h"
#include "mechanisms/SpikeBallControlled.h"
#include "platform/core/Reflection.h"

namespace ct {

// The template argument picks the C++ class, while the second string states its parent:
// "Behaviour" for all but LevitatingPlatform. That parent string must agree with the class's real
// base, and Saw is registered ahead of the type that names it.
void RegisterMechanismsComponents(TypeRegistry& types) {
    types.Register<FallingPlatform>("FallingPlatform", "Behaviour");
    types.Register<FireTraps>("FireTraps", "Behaviour");
    types.Register<Jumper>("Jumper", "Behaviour");
    types.Register<RockHead>("RockHead", "Behaviour");
    types.Register<RotationPlatform>("RotationPlatform", "Behaviour");
    types.Register<Saw>("Saw", "Behaviour");
    // Inherits Saw's fields and movement.
    types.Register<LevitatingPlatform>("LevitatingPlatform", "Saw");
    types.Register<SpawnerPerformance>("SpawnerPerformance", "Behaviour");
    types.Register<SpikeBall>("SpikeBall", "Behaviour");
    types.Register<SpikeBallControlled>("SpikeBallControlled", "Behaviour");
}

} // namespace ct
