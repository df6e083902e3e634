#pragma once
// ProvisionalMenu: a stand-in for the main menu until the real one (level
// select, shop, settings) lands. It keeps the one promise the menu makes to
// the levels: no level starts before the first-run saved values exist.
//
// On creation it writes every first-run value that is still absent, each only
// when its key is missing (so a returning player keeps everything):
//   "totalScore" 0, "dimond" 50, "unlockededCharacter" "1,0,0,0",
//   "selected" 0, "boosters" "5,5,5,5" (logged), "mainsettings" "1,1,<id>"
//   with the language id from the device language (ru 1, fr 2, de 3, any
//   other 0), and "OpenLevel" firstOpenLevel.
// Then it relabels the menu in the saved language (ML, optional) and shows
// the total score.
//
// Play (bound to the menu's button) plays the button sound and loads
// firstLevel, the scene of level index 0.
#include <memory>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace ct {

template <class T> class TypeBuilder;
class AudioClip;
class AudioSource;
class MiniLocalization;
class Text;

class ProvisionalMenu : public Behaviour {
public:
    /// "OpenLevel" written on a first run.
    int firstOpenLevel = 0;
    /// The scene Play loads.
    std::string firstLevel = "Level_0";
    /// Shows the saved "totalScore".
    Ref<Text> totalScoreText;
    /// The menu's translation table.
    Ref<MiniLocalization> ML;
    Ref<AudioSource> audios;
    std::shared_ptr<AudioClip> buttonSound;

    /// The language id a fresh install takes from a two-letter device language.
    static int LanguageIdFor(const std::string& deviceLanguage);

    void OnCreate() override;
    void Play();

    static void Reflect(TypeBuilder<ProvisionalMenu>& t);

private:
    void WriteFirstRunValues();
    int SavedLanguageId();
};

} // namespace ct
