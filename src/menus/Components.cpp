/*
 * Enters the seven menu behaviours in the type registry, each under a name string and with
 * "Behaviour" as its base name.
 */
#include "menus/Components.h"

#include "menus/CharacterShop.h"
#include "menus/Ending.h"
#include "menus/LevelSelect.h"
#include "menus/MainMenu.h"
#include "menus/MenuFocus.h"
#include "menus/SaveNotice.h"
#include "menus/SettingFunction.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace ct {

// The includes above supply the full class definitions used as template arguments; a new behaviour
// needs its header there and its line here.
void RegisterMenusComponents(TypeRegistry& types) {
    types.Register<SettingFunction>("SettingFunction", "Behaviour");
    types.Register<MainMenu>("MainMenu", "Behaviour");
    types.Register<LevelSelect>("LevelSelect", "Behaviour");
    types.Register<CharacterShop>("CharacterShop", "Behaviour");
    types.Register<Ending>("Ending", "Behaviour");
    types.Register<SaveNotice>("SaveNotice", "Behaviour");
    types.Register<MenuFocus>("MenuFocus", "Behaviour");
}

} // namespace ct
