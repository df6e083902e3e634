#include "menus/Components.h"

#include "menus/ProvisionalMenu.h"
#include "platform/core/Reflection.h"

namespace ct {

void RegisterMenusComponents(TypeRegistry& types) {
    types.Register<ProvisionalMenu>("ProvisionalMenu", "Behaviour");
}

} // namespace ct
