/*
 * Fills in the save keys a first run lacks, then shows the menu from the saved values. OnCreate
 * runs the steps in a fixed order: the writing step comes first, so the language and score read
 * after it find their keys present. The save store is what links the steps, as nothing read from
 * it is kept in a member. Play is separate and uses only the sound and scene fields.
 */
#include "menus/ProvisionalMenu.h"

#include "level/MiniLocalization.h"
#include "level/SaveKeys.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/store/SavedData.h"
#include "platform/ui/Text.h"

namespace ct {

int ProvisionalMenu::LanguageIdFor(const std::string& deviceLanguage) {
    // The match is exact and case-sensitive: "fr" gives 2, while "FR" or "fr-FR" falls through to
    // 0.
    if (deviceLanguage == "ru") return 1;
    if (deviceLanguage == "fr") return 2;
    if (deviceLanguage == "de") return 3;
    return 0;
}

void ProvisionalMenu::OnCreate() {
    WriteFirstRunValues();
    if (ML) ML->Localize(SavedLanguageId());
    if (totalScoreText) totalScoreText->SetText(std::to_string(SavedData::Of(engine()).ReadInt(SaveKeys::kTotalScore)));
}

// Each key is tested on its own, so a save holding only some of them gains just the rest, and
// running this again changes nothing.
void ProvisionalMenu::WriteFirstRunValues() {
    Store& store = SavedData::Of(engine());
    if (!store.Has(SaveKeys::kTotalScore)) store.WriteInt(SaveKeys::kTotalScore, 0);
    if (!store.Has(SaveKeys::kDimond)) store.WriteInt(SaveKeys::kDimond, 50);
    if (!store.Has(SaveKeys::kUnlockededCharacter)) store.WriteText(SaveKeys::kUnlockededCharacter, "1,0,0,0");
    if (!store.Has(SaveKeys::kSelected)) store.WriteInt(SaveKeys::kSelected, 0);
    if (!store.Has(SaveKeys::kBoosters)) {
        store.WriteText(SaveKeys::kBoosters, "5,5,5,5");
        Log::Info("5,5,5,5");
    }
    // The third field is what SavedLanguageId reads back: a device reporting "de" stores "1,1,3".
    if (!store.Has(SaveKeys::kMainSettings))
        store.WriteText(SaveKeys::kMainSettings, "1,1," + std::to_string(LanguageIdFor(engine().systemLanguage())));
    if (!store.Has(SaveKeys::kOpenLevel)) store.WriteInt(SaveKeys::kOpenLevel, firstOpenLevel);
}

int ProvisionalMenu::SavedLanguageId() {
    std::vector<std::string> fields = SaveKeys::Split(SavedData::Of(engine()).ReadText(SaveKeys::kMainSettings), ',');
    // The size test comes first so that fields[2] exists when it is parsed. "1,1,2" gives 2; "1,1"
    // and "1,1,7" both give 0.
    int id = 0;
    // A malformed value shows the menu in language 0; the value itself is left for the settings to mend.
    if (fields.size() != 3 || !SaveKeys::ParseInt(fields[2], id) || id < 0 || id > 3) return 0;
    return id;
}

void ProvisionalMenu::Play() {
    if (audios && buttonSound) audios->PlayOneShot(buttonSound);
    engine().LoadScene(firstLevel);
}

void ProvisionalMenu::Reflect(TypeBuilder<ProvisionalMenu>& t) {
    t.Field("firstOpenLevel", &ProvisionalMenu::firstOpenLevel)
        .Field("firstLevel", &ProvisionalMenu::firstLevel)
        .Field("totalScoreText", &ProvisionalMenu::totalScoreText)
        .Field("ML", &ProvisionalMenu::ML)
        .Field("audios", &ProvisionalMenu::audios)
        .Field("buttonSound", &ProvisionalMenu::buttonSound)
        .Operation("Play", &ProvisionalMenu::Play);
}

} // namespace ct
