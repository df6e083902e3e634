#include "menus/Components.h"

#include "menus/ProvisionalMenu.h"
#include "menus/SaveNotice.h"
#include "platform/core/Reflection.h"

namespace ct {

void RegisterMenusComponents(TypeRegistry& types) {
    types.Register<ProvisionalMenu>("ProvisionalMenu", "Behaviour");
    types.Register<SaveNotice>("SaveNotice", "Behaviour");
}

} // namespace ct
