/*
 * Prepares the start screen and serves its buttons. OnCreate makes sure a total score is stored,
 * and OnStart then submits that stored value, shows the player's best and picks the random
 * decoration. Music and short sounds share one audio source but obey separate switches on
 * SettingFunction::SF; without that object both stay silent. Resetting works through the store:
 * the keys are deleted first and the scene is then loaded again.
 */
#include "menus/MainMenu.h"

#include <cstdio>

#include "level/SaveKeys.h"
#include "menus/SettingFunction.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/services/GameServices.h"
#include "platform/store/SavedData.h"
#include "platform/ui/Text.h"

namespace ct {

// The width of five is a minimum, so longer scores are not cut: 7 gives "00007" and 1234567 stays
// whole. A minus sign takes up one of the five places: -42 gives "-0042".
std::string MainMenu::FormatScore(long long score) {
    char text[32];
    std::snprintf(text, sizeof text, "%05lld", score);
    return text;
}

void MainMenu::OnCreate() {
    Store& store = SavedData::Of(engine());
    int total = 0;
    // Writing only when the key is absent keeps an existing total from being overwritten with 0.
    if (store.Has(SaveKeys::kTotalScore))
        total = store.ReadInt(SaveKeys::kTotalScore);
    else
        store.WriteInt(SaveKeys::kTotalScore, 0);
    if (totalScoreText) totalScoreText->SetText(FormatScore(total));
}

void MainMenu::OnStart() {
    GameServices& services = GameServices::Of(engine());
    // Registered before Initialize so that a completion reported during that call is not missed.
    // The lambda captures this, so it must not outlive the component; OnRemove sees to that.
    initHandler_ = services.AddInitializeCompleteHandler([this] {
        GameServices::Of(engine()).RemoveInitializeCompleteHandler(initHandler_);
        initHandler_ = 0;
    });
    services.Initialize({.enableSavedGames = false, .autoSignIn = true, .autoLoadSavedGames = true});
    services.SubmitScore(leaderboardID, int64_t(SavedData::Of(engine()).ReadInt(SaveKeys::kTotalScore)));
    ShowBest();
    Decorator();
}

void MainMenu::ShowBest() {
    if (!bestScoreText) return;
    std::optional<int64_t> best = GameServices::Of(engine()).PlayerBest(leaderboardID);
    // With no best score available the label reads "00000".
    bestScoreText->SetText(FormatScore(best.value_or(0)));
}

void MainMenu::OnRemove() {
    // A non-zero id means the handler has not run yet. The handler sets the id to 0 itself, so it
    // is not removed twice.
    if (initHandler_) GameServices::Of(engine()).RemoveInitializeCompleteHandler(initHandler_);
    initHandler_ = 0;
}

// Switches its picks on and never switches others off, so a second call may add decorations to
// those already shown.
void MainMenu::Decorator() {
    Random& random = engine().random();
    // The emptiness test comes first because an empty list has no valid index to draw. Null
    // entries may be drawn and then show nothing.
    if (!decorationBG.empty())
        if (GameObject* bg = decorationBG[size_t(random.Range(0, int(decorationBG.size())))].get()) bg->SetActive(true);
    if (!decorationPlatform.empty())
        if (GameObject* p = decorationPlatform[size_t(random.Range(0, int(decorationPlatform.size())))].get()) p->SetActive(true);
    if (!intros.empty() && audios) {
        // The clip is set even when music is off; only playing it depends on isMusic.
        audios->SetClip(intros[size_t(random.Range(0, int(intros.size())))]);
        if (SettingFunction::SF && SettingFunction::SF->isMusic) audios->Play();
    }
}

// The diamond and start blocks are hidden while the level panel is up; CloseLevelPanel reverses
// all three switches, so a block added to one belongs in the other.
void MainMenu::OpenLevelPanel() {
    if (levelPanel) levelPanel->SetActive(true);
    if (dimondBlock) dimondBlock->SetActive(false);
    if (startBlock) startBlock->SetActive(false);
    PlaySound(buttonSound);
}

void MainMenu::CloseLevelPanel() {
    if (levelPanel) levelPanel->SetActive(false);
    if (dimondBlock) dimondBlock->SetActive(true);
    if (startBlock) startBlock->SetActive(true);
    PlaySound(buttonSound);
}

// A saved key that is not named here survives a reset, so new progress keys have to be added. The
// record loop uses this class's own kLevelCount, which must stay equal to the one in LevelSelect.
void MainMenu::DeleteKeys() {
    Store& store = SavedData::Of(engine());
    for (const char* key : {SaveKeys::kOpenLevel, SaveKeys::kDimond, SaveKeys::kUnlockededCharacter, SaveKeys::kSelected,
                            SaveKeys::kBoosters, SaveKeys::kMainSettings, SaveKeys::kChangeController})
        store.Delete(key);
    // Every level's record goes, so no best result outlives the reset total.
    for (int level = 0; level < kLevelCount; ++level) store.Delete(SaveKeys::LevelInfo(level));
    store.Delete(SaveKeys::kTotalScore);
}

void MainMenu::ResetProgress() {
    // Must come before the load, because OnCreate writes first-run values only for keys that are
    // absent.
    DeleteKeys();
    Log::Info("saved progress reset");
    engine().LoadScene(scene().name());
}

void MainMenu::PlaySound(std::shared_ptr<AudioClip> ac) {
    // A missing clip is ignored, so a button without a sound still works.
    if (!SettingFunction::SF || !SettingFunction::SF->isSound || !audios || !ac) return;
    audios->PlayOneShot(ac);
}

// ShowBest and the handler id are left out, so they are reachable only from within the class.
void MainMenu::Reflect(TypeBuilder<MainMenu>& t) {
    t.Field("levelPanel", &MainMenu::levelPanel)
        .Field("dimondBlock", &MainMenu::dimondBlock)
        .Field("startBlock", &MainMenu::startBlock)
        .Field("audios", &MainMenu::audios)
        .Field("buttonSound", &MainMenu::buttonSound)
        .Field("totalScoreText", &MainMenu::totalScoreText)
        .Field("decorationBG", &MainMenu::decorationBG)
        .Field("decorationPlatform", &MainMenu::decorationPlatform)
        .Field("intros", &MainMenu::intros)
        .Field("leaderboardID", &MainMenu::leaderboardID)
        .Field("bestScoreText", &MainMenu::bestScoreText)
        .Operation("Decorator", &MainMenu::Decorator)
        .Operation("OpenLevelPanel", &MainMenu::OpenLevelPanel)
        .Operation("CloseLevelPanel", &MainMenu::CloseLevelPanel)
        .Operation("DeleteKeys", &MainMenu::DeleteKeys)
        .Operation("ResetProgress", &MainMenu::ResetProgress)
        .Operation("PlaySound", &MainMenu::PlaySound);
}

} // namespace ct
