#pragma once
// SettingFunction (SF): the menu's settings panel. It owns "mainsettings"
// (music "1"/"0", sound "1"/"0", language id 0..3) and edits the saved touch
// layout "changeController".
//
// On creation it publishes SF, reads the settings (a fresh install writes
// music on, sound on and the device's language: ru 1, fr 2, de 3, any other
// 0), localises the menu (ML), marks the chosen language's icon, starts or
// stops musicSource and shows the switches' icons. Other menu components read
// isMusic, isSound, languageKey and ML through SF from their start on.
//
// Every switch writes all three fields back at once. SetLanguage relabels
// the whole menu at once: ML's labels, then onLanguageChanged (the scene
// wires the shop's captions and the level panel's info to it).
//
// The layout sub-panel: PrepareController puts the four draggable previews
// (cmc, in the layout's entry order) at the saved layout or at
// controllerDefaultPositon; SaveChangeController stores their anchored
// positions truncated toward zero, "X,Y;X,Y;X,Y;X,Y"; RevertController puts
// them back at the defaults without storing anything.
//
// A saved value in another format is logged and left as it is: the menu runs
// on the defaults for what it cannot read (a broken layout entry shows that
// preview at its default).
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/EventList.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace ct {

template <class T> class TypeBuilder;
class AudioSource;
class ChangeMobileConroller;
class GameObject;
class Image;
class MiniLocalization;
class Sprite;

class SettingFunction : public Behaviour {
public:
    static SettingFunction* SF;

    Ref<GameObject> settingPanel;
    Ref<GameObject> languagePanel;
    Ref<GameObject> changeControllerPanel;
    bool isMusic = false;
    Ref<AudioSource> musicSource;
    std::shared_ptr<Sprite> musicSoundOn;
    std::shared_ptr<Sprite> musicSoundOff;
    Ref<Image> musicIcon;
    bool isSound = false;
    Ref<Image> soundIcon;
    int languageKey = 0;
    Ref<MiniLocalization> ML;
    std::shared_ptr<Sprite> noActive;
    std::shared_ptr<Sprite> active;
    std::vector<Ref<Image>> languagesSelectedIcons = std::vector<Ref<Image>>(4);
    std::vector<Ref<ChangeMobileConroller>> cmc = std::vector<Ref<ChangeMobileConroller>>(4);
    std::vector<Vector2> controllerDefaultPositon = std::vector<Vector2>(4);
    std::vector<std::string> mainSettingsKey = std::vector<std::string>(3);
    /// Run after a language switch, once ML has relabelled the menu.
    EventList onLanguageChanged;

    /// The language id of a fresh install for a two-letter device language.
    static int LanguageIdFor(const std::string& deviceLanguage);

    void OnCreate() override;

    void MusicOnOff();
    void SoundOnOff();
    void PrepareLanguage();
    void SetLanguage(int languageID);
    void PrepareController();
    void SaveChangeController();
    void RevertController();
    void OpenSettingPanel();
    void CloseSettingPanel();
    void OpenLanguagePanel();
    void CloseLanguagePanel();
    void OpenChangeControllerPanel();
    void CloseChangeControllerPanel();

    static void Reflect(TypeBuilder<SettingFunction>& t);

private:
    void SaveSettings();
};

} // namespace ct
