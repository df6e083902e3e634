/*
 * Keeps the menu's music, sound and language choices in step between memory, the scene and the
 * save store, and edits the saved touch layout. OnCreate loads the three text fields into
 * mainSettingsKey and derives the flags and languageKey from them. After that each switch changes
 * the flag or id, the matching text field and the scene objects, then writes the joined fields.
 * The layout methods keep no copy of their own: the previews' positions are the working state
 * between loading, reverting and storing. The panel methods only show and hide objects.
 */
#include "menus/SettingFunction.h"

#include <cmath>

#include "level/MiniLocalization.h"
#include "level/SaveKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/store/SavedData.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "player/ChangeMobileConroller.h"

namespace ct {

SettingFunction* SettingFunction::SF = nullptr;

int SettingFunction::LanguageIdFor(const std::string& deviceLanguage) {
    if (deviceLanguage == "ru") return 1;
    if (deviceLanguage == "fr") return 2;
    if (deviceLanguage == "de") return 3;
    return 0;
}

// Three cases lead to a full set of fields: a readable value is taken over, an absent one is built
// from the device language and stored, and an unreadable one is replaced by defaults in memory
// only. Everything after that works from mainSettingsKey and no longer cares which case applied.
void SettingFunction::OnCreate() {
    SF = this;
    Store& store = SavedData::Of(engine());
    std::vector<std::string> fields;
    bool readable = false;
    if (store.Has(SaveKeys::kMainSettings)) {
        const std::string text = store.ReadText(SaveKeys::kMainSettings);
        fields = SaveKeys::Split(text, ',');
        int id = 0;
        // The count is checked before any index is used, and the switches must be exactly "0" or
        // "1". "1,0,2" passes; "1,0", "yes,0,2" and "1,0,4" do not. One bad field rejects the
        // whole value, so good fields beside it are not used either.
        readable = fields.size() == 3 && (fields[0] == "0" || fields[0] == "1") &&
                   (fields[1] == "0" || fields[1] == "1") && SaveKeys::ParseInt(fields[2], id) && id >= 0 && id <= 3;
        if (!readable) Log::Warning("saved settings \"" + text + "\" are not music,sound,language: the menu uses music on, sound on, language 0 and leaves them stored");
    }
    if (readable) {
        mainSettingsKey = fields;
    } else if (!store.Has(SaveKeys::kMainSettings)) {
        mainSettingsKey = {"1", "1", std::to_string(LanguageIdFor(engine().systemLanguage()))};
        SaveSettings();
    } else {
        // No save here, so the stored text survives loading. It is replaced once the player
        // changes a switch or the language, since each of those writes all the fields.
        mainSettingsKey = {"1", "1", "0"};
    }

    // Each branch above leaves a number from 0 to 3 in field 2, so the result needs no check. It
    // must be parsed before PrepareLanguage, which compares icons with languageKey.
    SaveKeys::ParseInt(mainSettingsKey[2], languageKey);
    PrepareLanguage();
    if (ML) ML->Localize(languageKey);

    // Only the off state assigns a sprite here; when a switch is on, its icon keeps the sprite it
    // already had.
    if (mainSettingsKey[0] == "0") {
        if (musicSource) musicSource->Stop();
        isMusic = false;
        if (musicIcon) musicIcon->sprite = musicSoundOff;
    } else {
        isMusic = true;
        if (musicSource) musicSource->Play();
    }
    if (mainSettingsKey[1] == "0") {
        isSound = false;
        if (soundIcon) soundIcon->sprite = musicSoundOff;
    } else {
        isSound = true;
    }
}

// Writes whatever mainSettingsKey holds, so callers must update their field before calling. Music
// off, sound on and language 2 are stored as "0,1,2".
void SettingFunction::SaveSettings() {
    SavedData::Of(engine()).WriteText(SaveKeys::kMainSettings, SaveKeys::Join(mainSettingsKey, ','));
}

// The branch follows isMusic, not the stored text, so the flag and field 0 must always change
// together. The missing source or icon is skipped, and the choice is still saved.
void SettingFunction::MusicOnOff() {
    if (isMusic) {
        isMusic = false;
        if (musicSource) musicSource->Stop();
        if (musicIcon) musicIcon->sprite = musicSoundOff;
        mainSettingsKey[0] = "0";
    } else {
        isMusic = true;
        if (musicSource) musicSource->Play();
        if (musicIcon) musicIcon->sprite = musicSoundOn;
        mainSettingsKey[0] = "1";
    }
    SaveSettings();
}

// Unlike the music switch, this touches no audio source: it changes the flag, the icon and field
// 1, and the effect on sounds is up to whoever reads isSound.
void SettingFunction::SoundOnOff() {
    if (isSound) {
        isSound = false;
        if (soundIcon) soundIcon->sprite = musicSoundOff;
        mainSettingsKey[1] = "0";
    } else {
        isSound = true;
        if (soundIcon) soundIcon->sprite = musicSoundOn;
        mainSettingsKey[1] = "1";
    }
    SaveSettings();
}

// The position in languagesSelectedIcons is the language id, so reordering the list would mark the
// wrong icon. With languageKey 2, the third icon gets `active` and the others `noActive`; empty
// slots are skipped without shifting the rest.
void SettingFunction::PrepareLanguage() {
    for (size_t i = 0; i < languagesSelectedIcons.size(); ++i)
        if (Image* icon = languagesSelectedIcons[i].get()) icon->sprite = int(i) == languageKey ? active : noActive;
}

// An id outside 0 to 3 is refused before anything changes. The listeners run last, so they find
// languageKey, the labels and the saved value already switched.
void SettingFunction::SetLanguage(int languageID) {
    if (languageID < 0 || languageID > 3) {
        Log::Warning("SetLanguage: no language " + std::to_string(languageID));
        return;
    }
    languageKey = languageID;
    mainSettingsKey[2] = std::to_string(languageKey);
    PrepareLanguage();
    if (ML) ML->Localize(languageID);
    SaveSettings();
    onLanguageChanged.Invoke();
}

// Only moves the previews; nothing is stored, so it can be run again to drop unsaved dragging and
// return to the saved layout.
void SettingFunction::PrepareController() {
    Store& store = SavedData::Of(engine());
    std::vector<std::string> entries;
    if (store.Has(SaveKeys::kChangeController)) entries = SaveKeys::Split(store.ReadText(SaveKeys::kChangeController), ';');
    for (size_t i = 0; i < cmc.size(); ++i) {
        ChangeMobileConroller* preview = cmc[i].get();
        if (!preview || !preview->button) continue;
        // The default is chosen first and replaced only by an entry that parses, so a short or
        // absent layout needs no case of its own. A preview beyond the list of defaults starts
        // from a value-initialised Vector2.
        Vector2 at = i < controllerDefaultPositon.size() ? controllerDefaultPositon[i] : Vector2{};
        if (i < entries.size()) {
            std::vector<std::string> xy = SaveKeys::Split(entries[i], ',');
            int x = 0, y = 0;
            // Both numbers must parse before either is used, so a half-readable entry never mixes
            // a saved X with a default Y. "120,-40" moves the preview to (120, -40); "120" alone
            // leaves it at its default.
            if (xy.size() == 2 && SaveKeys::ParseInt(xy[0], x) && SaveKeys::ParseInt(xy[1], y))
                at = {float(x), float(y)};
            else
                Log::Warning("saved layout entry " + std::to_string(i) + " \"" + entries[i] + "\" is not X,Y: that button shows at its default");
        }
        preview->button->SetAnchoredPosition(at);
    }
}

// An empty slot still adds an entry, because PrepareController matches entries to previews by
// index and skipping one would shift all the later ones. A preview at (-12.7, 40.9) is stored as
// "-12,40".
void SettingFunction::SaveChangeController() {
    std::vector<std::string> entries;
    for (const Ref<ChangeMobileConroller>& ref : cmc) {
        const ChangeMobileConroller* preview = ref.get();
        Vector2 p = preview && preview->button ? preview->button->anchoredPosition : Vector2{};
        entries.push_back(std::to_string(int(std::trunc(p.x))) + "," + std::to_string(int(std::trunc(p.y))));
    }
    SavedData::Of(engine()).WriteText(SaveKeys::kChangeController, SaveKeys::Join(entries, ';'));
}

// Moves the previews only; the saved layout stays in force until SaveChangeController is called.
void SettingFunction::RevertController() {
    for (size_t i = 0; i < cmc.size(); ++i) {
        ChangeMobileConroller* preview = cmc[i].get();
        if (!preview || !preview->button) continue;
        preview->button->SetAnchoredPosition(i < controllerDefaultPositon.size() ? controllerDefaultPositon[i] : Vector2{});
    }
}

void SettingFunction::OpenSettingPanel() {
    if (settingPanel) settingPanel->SetActive(true);
}

// The sub-panels are switched off too, so they do not reappear by themselves when the settings
// panel is opened again.
void SettingFunction::CloseSettingPanel() {
    if (settingPanel) settingPanel->SetActive(false);
    CloseLanguagePanel();
    CloseChangeControllerPanel();
}

void SettingFunction::OpenLanguagePanel() {
    if (languagePanel) languagePanel->SetActive(true);
}

void SettingFunction::CloseLanguagePanel() {
    if (languagePanel) languagePanel->SetActive(false);
}

// Shows the panel without placing the previews; that is PrepareController's work, registered as a
// separate operation.
void SettingFunction::OpenChangeControllerPanel() {
    if (changeControllerPanel) changeControllerPanel->SetActive(true);
}

void SettingFunction::CloseChangeControllerPanel() {
    if (changeControllerPanel) changeControllerPanel->SetActive(false);
}

// The strings are the names the members are registered under, so they must keep matching any scene
// data that refers to them, odd spellings included.
void SettingFunction::Reflect(TypeBuilder<SettingFunction>& t) {
    t.Field("settingPanel", &SettingFunction::settingPanel)
        .Field("languagePanel", &SettingFunction::languagePanel)
        .Field("changeControllerPanel", &SettingFunction::changeControllerPanel)
        .Field("isMusic", &SettingFunction::isMusic)
        .Field("musicSource", &SettingFunction::musicSource)
        .Field("musicSoundOn", &SettingFunction::musicSoundOn)
        .Field("musicSoundOff", &SettingFunction::musicSoundOff)
        .Field("musicIcon", &SettingFunction::musicIcon)
        .Field("isSound", &SettingFunction::isSound)
        .Field("soundIcon", &SettingFunction::soundIcon)
        .Field("languageKey", &SettingFunction::languageKey)
        .Field("ML", &SettingFunction::ML)
        .Field("noActive", &SettingFunction::noActive)
        .Field("active", &SettingFunction::active)
        .Field("languagesSelectedIcons", &SettingFunction::languagesSelectedIcons)
        .Field("cmc", &SettingFunction::cmc)
        .Field("controllerDefaultPositon", &SettingFunction::controllerDefaultPositon)
        .Field("mainSettingsKey", &SettingFunction::mainSettingsKey)
        .Field("onLanguageChanged", &SettingFunction::onLanguageChanged)
        .Operation("MusicOnOff", &SettingFunction::MusicOnOff)
        .Operation("SoundOnOff", &SettingFunction::SoundOnOff)
        .Operation("PrepareLanguage", &SettingFunction::PrepareLanguage)
        .Operation("SetLanguage", &SettingFunction::SetLanguage)
        .Operation("PrepareController", &SettingFunction::PrepareController)
        .Operation("SaveChangeController", &SettingFunction::SaveChangeController)
        .Operation("RevertController", &SettingFunction::RevertController)
        .Operation("OpenSettingPanel", &SettingFunction::OpenSettingPanel)
        .Operation("CloseSettingPanel", &SettingFunction::CloseSettingPanel)
        .Operation("OpenLanguagePanel", &SettingFunction::OpenLanguagePanel)
        .Operation("CloseLanguagePanel", &SettingFunction::CloseLanguagePanel)
        .Operation("OpenChangeControllerPanel", &SettingFunction::OpenChangeControllerPanel)
        .Operation("CloseChangeControllerPanel", &SettingFunction::CloseChangeControllerPanel);
}

} // namespace ct
