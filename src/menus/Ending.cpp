/*
 * Sets the closing scene up from the saved settings and total score, then leads back to the menu.
 * A timer and the button meet in BackToMenu, which raises the overlay and has LoadMenu run one
 * second later.
 */
#include "menus/Ending.h"

#include "level/MiniLocalization.h"
#include "level/SaveKeys.h"
#include "menus/MainMenu.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/store/SavedData.h"
#include "platform/ui/Text.h"

namespace ct {

void Ending::OnCreate() {
    Store& store = SavedData::Of(engine());
    std::vector<std::string> settings = SaveKeys::Split(store.ReadText(SaveKeys::kMainSettings), ',');
    int language = 0;
    // The size test comes first so that settings[2] exists when it is read. "1,1,3" gives language
    // 3; "1,1,7" or a two-field list gives 0.
    if (settings.size() != 3 || !SaveKeys::ParseInt(settings[2], language) || language < 0 || language > 3) language = 0;
    if (ML) ML->Localize(language);
    if (totalScoreText) totalScoreText->SetText(MainMenu::FormatScore(store.ReadInt(SaveKeys::kTotalScore)));
    if (musicSource) {
        // Only a well-formed list starting with "0" silences the music; a malformed one plays it.
        if (settings.size() == 3 && settings[0] == "0")
            musicSource->Stop();
        else
            musicSource->Play();
    }
}

void Ending::OnStart() {
    if (returnAfter > 0) Invoke(&Ending::BackToMenu, returnAfter);
}

void Ending::BackToMenu() {
    // The timer may fire after the button was pressed; the flag keeps that from scheduling a
    // second load.
    if (leaving_) return;
    leaving_ = true;
    if (transitionON) transitionON->SetActive(true);
    Invoke(&Ending::LoadMenu, 1);
}

void Ending::LoadMenu() { engine().LoadScene(menuScene); }

void Ending::Reflect(TypeBuilder<Ending>& t) {
    t.Field("totalScoreText", &Ending::totalScoreText)
        .Field("ML", &Ending::ML)
        .Field("musicSource", &Ending::musicSource)
        .Field("transitionON", &Ending::transitionON)
        .Field("returnAfter", &Ending::returnAfter)
        .Field("menuScene", &Ending::menuScene)
        .Operation("BackToMenu", &Ending::BackToMenu)
        .Operation("LoadMenu", &Ending::LoadMenu);
}

} // namespace ct
