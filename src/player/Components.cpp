/*
 * Ties each component class of this folder to a text name in the type registry; the names are
 * separate literals, so renaming a class leaves its registered name as it was.
 */
#include "player/Components.h"

#include "platform/core/Reflection.h"
#include "player/ChangeMobileConroller.h"
#include "player/EventCheck.h"
#include "player/MobileInput.h"
#include "player/PlayerMoovement.h"
#include "player/Stomper.h"

namespace ct {

void RegisterPlayerComponents(TypeRegistry& types) {
    types.Register<PlayerMoovement>("PlayerMoovement", "Behaviour");
    types.Register<Stomper>("Stomper", "Behaviour");
    types.Register<MobileInput>("MobileInput", "Behaviour");
    types.Register<EventCheck>("EventCheck", "Behaviour");
    types.Register<ChangeMobileConroller>("ChangeMobileConroller", "Behaviour");
}

} // namespace ct
