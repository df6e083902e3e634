/*
 * Unlocks the level buttons from the saved progress and carries the player from a button to a
 * loaded level. OpenLevelInfoPanel stores the chosen index in levelNumberLocal, which RefreshInfo
 * and LoadLevel read later, so a choice has to come before LevelStart. Each level's result is read
 * from its own saved record whenever the panel is written. Indices are zero-based in keys, lists
 * and scene names; only the number shown to the player is one higher.
 */
#include "menus/LevelSelect.h"

#include <cstdio>

#include "level/MiniLocalization.h"
#include "level/SaveKeys.h"
#include "menus/SettingFunction.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/store/SavedData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ct {

// The remainder is padded to two digits: 75 gives "1:15" and 65 gives "1:05". Minutes are not
// carried into hours, so 3600 gives "60:00".
std::string LevelSelect::MinutesSeconds(int seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    return text;
}

void LevelSelect::OnStart() {
    Store& store = SavedData::Of(engine());
    if (store.Has(SaveKeys::kOpenLevel))
        openLevel = store.ReadInt(SaveKeys::kOpenLevel);
    else
        store.WriteInt(SaveKeys::kOpenLevel, openLevel);
    // Runs after the read above, because it takes openLevel from the member and not from the
    // store.
    LevelUnlock();
    if (openLevel > 4 && rateAGame) rateAGame->SetActive(true);
}

// Only ever opens buttons: calling it again after lowering openLevel locks nothing.
void LevelSelect::LevelUnlock() {
    // Every open level up to the last one, whatever the number of buttons.
    const int last = std::min(openLevel, kLevelCount - 1);
    // Each list is checked against its own size, so lists of different lengths or with empty
    // entries are accepted. A saved 30 is capped to 23 here, and -1 skips the loop.
    for (int i = 0; i <= last; ++i) {
        const size_t n = size_t(i);
        if (n < lockPicture.size() && lockPicture[n]) lockPicture[n]->SetActive(false);
        if (n < levelsNumbersText.size() && levelsNumbersText[n]) levelsNumbersText[n]->SetActive(true);
        if (n < buttonsLevel.size() && buttonsLevel[n]) buttonsLevel[n]->interactable = true;
    }
    if (!nextLevelSprite) return;
    for (size_t n = 0; n < buttonsLevel.size(); ++n) {
        Button* b = buttonsLevel[n].get();
        Image* face = b ? b->gameObject().GetComponent<Image>() : nullptr;
        // Without a levelSprite the other buttons keep the face they already have. Locked buttons
        // are included, as this loop covers the whole list.
        if (face) face->sprite = int(n) == openLevel ? nextLevelSprite : (levelSprite ? levelSprite : face->sprite);
    }
}

// Changes the member only and writes nothing to the store, so the next OnStart goes back to the
// saved level.
void LevelSelect::LevelFullUnlock() {
    openLevel = kLevelCount - 1;
    LevelUnlock();
}

void LevelSelect::OpenLevelInfoPanel(int levelNumber) {
    levelNumberLocal = levelNumber;
    // The texts are written before the panel is shown, so it does not appear with the previous
    // level's data.
    WriteInfoAboutLevel(levelNumber);
    if (levelInfoPanel) levelInfoPanel->SetActive(true);
}

void LevelSelect::WriteInfoAboutLevel(int levelNumber) {
    std::string prefix;
    // Every link is checked before use, and the prefix stays empty if one is absent, leaving the
    // bare number. A negative languageKey becomes a huge size_t and fails the size test below.
    if (SettingFunction* sf = SettingFunction::SF; sf && sf->ML && sf->ML->localizeCellToScript.size() > 2) {
        const auto& phrases = sf->ML->localizeCellToScript[2].localizeFrazes;
        if (size_t(sf->languageKey) < phrases.size()) prefix = phrases[size_t(sf->languageKey)];
    }
    if (levelNumberInfo) levelNumberInfo->SetText(prefix + std::to_string(levelNumber + 1));

    // A level outside timeNeed gets a reference of 0, shown as "0:00".
    const int reference = levelNumber >= 0 && size_t(levelNumber) < timeNeed.size() ? timeNeed[size_t(levelNumber)] : 0;
    Store& store = SavedData::Of(engine());
    const std::string key = SaveKeys::LevelInfo(levelNumber);
    if (store.Has(key)) {
        const std::string record = store.ReadText(key);
        std::vector<std::string> fields = SaveKeys::Split(record, ';');
        int best = 0;
        // With "75;1200" and a reference of 120 the panel shows "1:15/2:00" and "1200". The score
        // field is shown as stored, without being parsed. A negative time counts as malformed.
        if (fields.size() == 2 && SaveKeys::ParseInt(fields[0], best) && best >= 0) {
            if (timeInfo) timeInfo->SetText(MinutesSeconds(best) + "/" + MinutesSeconds(reference));
            if (bestScoreInfo) bestScoreInfo->SetText(fields[1]);
            // Leaving here keeps the unfinished-level texts below from overwriting the record; a
            // malformed record falls through to them after the warning.
            return;
        }
        Log::Warning("record " + key + " \"" + record + "\" is not seconds;score: shown as never finished");
    }
    if (timeInfo) timeInfo->SetText("0:00/" + MinutesSeconds(reference));
    if (bestScoreInfo) bestScoreInfo->SetText("0");
}

void LevelSelect::RefreshInfo() {
    // Uses the index kept by OpenLevelInfoPanel; a hidden panel needs no rewrite, since opening it
    // writes the texts anew.
    if (levelInfoPanel && levelInfoPanel->activeSelf()) WriteInfoAboutLevel(levelNumberLocal);
}

void LevelSelect::CloseLevelInfoPanel() {
    if (levelInfoPanel) levelInfoPanel->SetActive(false);
}

void LevelSelect::LevelStart() {
    if (transitionON) transitionON->SetActive(true);
    // The delay leaves the overlay on screen before the load begins. LoadLevel reads
    // levelNumberLocal only when it runs.
    Invoke(&LevelSelect::LoadLevel, 1);
}

void LevelSelect::LoadLevel() {
    // The index goes in unchanged: the level shown to the player as 4 has index 3 and loads
    // "Level_3".
    const std::string name = "Level_" + std::to_string(levelNumberLocal);
    // A level not built into this game yet: the overlay lifts again instead of
    // leaving the player behind it.
    if (engine().assets().Resolve("scenes/" + name + ".json").empty()) {
        Log::Warning(name + " is not part of this build");
        if (transitionON) transitionON->SetActive(false);
        return;
    }
    engine().LoadScene(name);
}

// Ties each name string to a member. Renaming a member in C++ leaves its string as it was, so both
// have to be considered together.
void LevelSelect::Reflect(TypeBuilder<LevelSelect>& t) {
    t.Field("transitionON", &LevelSelect::transitionON)
        .Field("levelsNumbersText", &LevelSelect::levelsNumbersText)
        .Field("lockPicture", &LevelSelect::lockPicture)
        .Field("buttonsLevel", &LevelSelect::buttonsLevel)
        .Field("levelNumberLocal", &LevelSelect::levelNumberLocal)
        .Field("openLevel", &LevelSelect::openLevel)
        .Field("levelInfoPanel", &LevelSelect::levelInfoPanel)
        .Field("levelNumberInfo", &LevelSelect::levelNumberInfo)
        .Field("timeInfo", &LevelSelect::timeInfo)
        .Field("bestScoreInfo", &LevelSelect::bestScoreInfo)
        .Field("timeNeed", &LevelSelect::timeNeed)
        .Field("rateAGame", &LevelSelect::rateAGame)
        .Field("nextLevelSprite", &LevelSelect::nextLevelSprite)
        .Field("levelSprite", &LevelSelect::levelSprite)
        .Operation("LevelUnlock", &LevelSelect::LevelUnlock)
        .Operation("LevelFullUnlock", &LevelSelect::LevelFullUnlock)
        .Operation("OpenLevelInfoPanel", &LevelSelect::OpenLevelInfoPanel)
        .Operation("WriteInfoAboutLevel", &LevelSelect::WriteInfoAboutLevel)
        .Operation("RefreshInfo", &LevelSelect::RefreshInfo)
        .Operation("CloseLevelInfoPanel", &LevelSelect::CloseLevelInfoPanel)
        .Operation("LevelStart", &LevelSelect::LevelStart)
        .Operation("LoadLevel", &LevelSelect::LoadLevel);
}

} // namespace ct
