#pragma once
// The game started in its menu, with shortcuts to the menu's components.
#include "levels/GameRun.h"
#include "menus/CharacterShop.h"
#include "menus/LevelSelect.h"
#include "menus/MainMenu.h"
#include "menus/SettingFunction.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace ct::test {

inline constexpr const char* kUi = "MenuCanvas/SafeArea/";

class MenuRun : public GameRun {
public:
    using GameRun::GameRun;

    /// Starts the menu and runs its first frame (start hooks).
    bool Open()
    {
        if (!Start()) return false;
        Run("frames 1");
        return true;
    }

    GameObject& Menu() { return *Find("Menu"); }
    MainMenu& main() { return *Menu().GetComponent<MainMenu>(); }
    CharacterShop& shop() { return *Menu().GetComponent<CharacterShop>(); }
    SettingFunction& settings() { return *Menu().GetComponent<SettingFunction>(); }
    LevelSelect& levels() { return *Menu().GetComponent<LevelSelect>(); }

    /// The text of the label at `path` under the safe area.
    std::string TextAt(const std::string& path)
    {
        GameObject* o = Find(kUi + path);
        return o && o->GetComponent<Text>() ? o->GetComponent<Text>()->text : "<no label>";
    }
    bool Shown(const std::string& path)
    {
        GameObject* o = Find(kUi + path);
        return o && o->activeInHierarchy();
    }
    void Click(const std::string& path) { Run("click " + std::string(kUi) + path); }
};

} // namespace ct::test
