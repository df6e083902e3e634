/*
 * Turns the character's arrival at the finish into a results screen, a delayed payout and the way
 * out of the level. The trigger calls EndLevel, which fills the labels and schedules the payout;
 * from there each bonus step calls the next, down to ShowButtons. GetBestResult must run before
 * the payout, because it leaves the old record in info and sets the two flags by which
 * BonusTotalScore chooses what to store. Score, time and wallet live in the GameManager, so the
 * steps that need it stop with a logged error when there is none.
 */
#include "level/Finish.h"

#include "level/ButtonFunction.h"
#include "level/GameManager.h"
#include "level/SaveKeys.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Saturating.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/store/SavedData.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "player/PlayerMoovement.h"
#include "presentation/ChangeAlphaDimond.h"
#include "presentation/ChangeRectTransform.h"

namespace ct {

namespace {

// Labels are optional: a reference the scene leaves empty is skipped.
void Show(const Ref<Text>& label, const std::string& text) {
    if (label) label->SetText(text);
}

/// "+12". Built by appending: GCC 12 warns (wrongly) on "+" + std::to_string(n).
std::string Plus(int n) {
    std::string text = "+";
    text += std::to_string(n);
    return text;
}

} // namespace

void Finish::OnStart() {
    openLevel = SaveKeys::ReadCount(SavedData::Of(engine()), SaveKeys::kOpenLevel);
    // The results buttons take no taps before ButtonsWhenShown, whatever the scene says.
    if (CanvasGroup* group = cadButtons ? cadButtons->dimondCG.get() : nullptr) {
        group->interactable = false;
        group->blocksRaycasts = false;
    }
}

// The manager is checked before anything changes, so a level without one keeps its trigger armed
// and never reaches the GM access at the end.
void Finish::OnTriggerEnter(Collider2D& other) {
    if (!other.gameObject().CompareTag("Player") || endLevel) return;
    if (!Manager("trigger enter")) return;
    // Switched off before EndLevel, so that walking in again cannot start a second payout.
    if (auto* box = GetComponent<BoxCollider2D>()) box->SetEnabled(false);
    EndLevel();
    if (auto* pm = other.gameObject().GetComponent<PlayerMoovement>()) {
        if (pm->rb) pm->rb->SetVelocity({0, 0});
        if (pm->anim) pm->anim->SetFloat("speed", 0);
        pm->SetEnabled(false);
    }
    GameManager::GM->PlaySound(finishSound);
}

void Finish::EndLevel() {
    GameManager* manager = Manager("EndLevel");
    if (!manager) return;
    GameManager& gm = *manager;
    Slide(upUi, v2UPUI);
    Slide(downUi, v2DownUI);
    // A pause now would freeze the tally with no way out.
    if (bf) bf->LockPause();
    if (finishPanel) finishPanel->SetActive(true);
    if (alphaFinishPanel) alphaFinishPanel->ShowDimond(true);
    Show(totalScore, std::to_string(gm.totalScore));
    // The countdown is the manager's only routine.
    gm.StopAllRoutines();
    // Read after the countdown has stopped, so no further second is taken between this label and
    // the payout.
    Show(totalTime, GameManager::TimeText(TimeUsed()));
    Show(totalDimond, std::to_string(gm.dimondAmount));
    // Has to read the record now, while it still holds the result from before this run.
    GetBestResult();
    Invoke(&Finish::DelayBetweenBonus, delay);
    // Replaying an earlier level leaves the stored progress alone: with openLevel 5 and
    // nextLevelNumber 3 nothing is written. The write does not wait for the payout's batch, so
    // opening the next level does not depend on the payout being reached.
    if (openLevel < nextLevelNumber) {
        openLevel += 1;
        Store& store = SavedData::Of(engine());
        if (store.WriteInt(SaveKeys::kOpenLevel, nextLevelNumber))
            Log::Info("Save: " + std::to_string(nextLevelNumber));
        else
            Log::Warning("Save: " + std::to_string(nextLevelNumber) + " failed: " +
                         (store.Saving() ? "the save is busy; retried at the next write" : store.Problem()));
    }
}

// Ends in one of three states: a readable record (both flags false, info filled), no record
// (showTotalfirst true) or a malformed one (badRecord_ true, info empty). A stored "90;200"
// becomes info {"90", "200"} and shows 90 seconds and 200 points. The flags are reset first, so a
// repeated call does not inherit an older outcome.
void Finish::GetBestResult() {
    GameManager* gm = Manager("GetBestResult");
    if (!gm) return;
    Store& store = SavedData::Of(engine());
    std::string key = RecordKey();
    showTotalfirst = false;
    badRecord_ = false;
    if (store.Has(key)) {
        std::string record = store.ReadText(key);
        info = SaveKeys::Split(record, ';');
        int bestTime = 0, bestScore = 0;
        if (ParseRecord(bestTime, bestScore)) {
            Show(bestTimeLevel, GameManager::TimeText(bestTime));
            Show(bestLevelScore, std::to_string(bestScore));
            return;
        }
        Log::Warning("Finish: saved \"" + key + "\" \"" + record +
                     "\" is not time;score; showing this run as the best and leaving the record and "
                     "\"totalScore\" as they are");
        badRecord_ = true;
        info.clear();
    }
    // This score is still without the time bonus; on a first run BonusTotalScore replaces it with
    // the final one.
    Show(bestLevelScore, std::to_string(gm->totalScore));
    Show(bestTimeLevel, GameManager::TimeText(TimeUsed()));
    showTotalfirst = !badRecord_;
}

void Finish::DelayBetweenBonus() {
    if (GameManager* gm = Manager("DelayBetweenBonus")) BonusScore(gm->timeToEnd);
}

// With 37 seconds left and a score of 120, AddScore brings the total to 157, or to 194 while the
// doubler runs. The label is refreshed from the manager and not from endTime, so it shows the
// doubled result too.
void Finish::BonusScore(int endTime) {
    GameManager* manager = Manager("BonusScore");
    if (!manager) return;
    GameManager& gm = *manager;
    Popup(scoreBonusObj, v2ScoreBonus);
    Show(bonusScore, Plus(endTime));
    gm.AddScore(endTime);
    Show(totalScore, std::to_string(gm.totalScore));
    BonusDimond(gm.totalScore);
}

// The argument is the final score, not a number of diamonds. Integer division drops the rest: 157
// / 50 gives 3 diamonds, and the score itself is not reduced.
void Finish::BonusDimond(int dimond) {
    GameManager* manager = Manager("BonusDimond");
    if (!manager) return;
    GameManager& gm = *manager;
    // The wallet, the record and the total score land together or not at all.
    Store::Batch batch(SavedData::Of(engine()));
    Popup(dimondBonusObj, v2DimondBonus);
    int bonus = dimond / kScorePerDimond;
    gm.AddDimond(bonus);
    Show(bonusDimond, Plus(bonus));
    Show(totalDimond, std::to_string(gm.dimondAmount));
    // Comes after AddDimond, so the stored wallet includes the bonus, and inside the batch that
    // also spans BonusTotalScore.
    gm.SaveDimond();
    BonusTotalScore();
}

// Stores the run according to the state GetBestResult left. This is also a registered operation,
// so it opens a batch of its own and checks that a record was really read.
void Finish::BonusTotalScore() {
    GameManager* manager = Manager("BonusTotalScore");
    if (!manager) return;
    GameManager& gm = *manager;
    Store& store = SavedData::Of(engine());
    Store::Batch batch(store);
    std::string key = RecordKey();
    int score = gm.totalScore;
    int used = TimeUsed();
    // Tested first, because showTotalfirst is false for a malformed record as well. Only the
    // record and the total are skipped; the wallet was already written by BonusDimond.
    if (badRecord_) {
        Log::Warning("Finish: \"" + key + "\" left unreadable; this run (" + std::to_string(used) + ";" +
                     std::to_string(score) + ") is not recorded");
    } else if (showTotalfirst) {
        // A first run is stored whole: 83 seconds used and 157 points give "83;157", and all 157
        // points go into the saved total.
        store.WriteText(key, std::to_string(used) + ";" + std::to_string(score));
        Log::Info(std::to_string(gm.timeToEnd) + ";" + std::to_string(score));
        store.WriteInt(SaveKeys::kTotalScore, SaturatingAdd(SaveKeys::ReadCount(store, SaveKeys::kTotalScore), score));
        Show(bonusTotal, Plus(score));
        Show(bestLevelScore, std::to_string(score));
        Popup(totalBonusObj, v2TotalBonus);
    } else {
        int bestTime = 0, bestScore = 0;
        // info is empty when GetBestResult has not run. The buttons are still shown, so the player
        // can leave the level.
        if (!ParseRecord(bestTime, bestScore)) {
            Log::Warning("Finish: no record read for \"" + key + "\" (GetBestResult runs first); nothing recorded");
            ShowButtons();
            return;
        }
        // Time and score are compared separately, so the record may combine two runs: "90;200"
        // followed by a run of 83 seconds and 157 points becomes "83;200".
        if (used < bestTime) {
            bestTime = used;
            Show(bestTimeLevel, GameManager::TimeText(used));
        }
        if (score > bestScore) {
            // Only the improvement is added, so the level counts once in the total: beating 200
            // with 230 adds 30, not 230.
            int gain = SaturatingSub(score, bestScore);
            store.WriteInt(SaveKeys::kTotalScore, SaturatingAdd(SaveKeys::ReadCount(store, SaveKeys::kTotalScore), gain));
            Show(bonusTotal, Plus(gain));
            bestScore = score;
            Show(bestLevelScore, std::to_string(score));
            Popup(totalBonusObj, v2TotalBonus);
        }
        std::string record = std::to_string(bestTime) + ";" + std::to_string(bestScore);
        store.WriteText(key, record);
        Log::Info(record);
    }
    // A commit that fails while the store is still saving is not reported here, since a busy save
    // is retried at the next write.
    if (!batch.Commit() && !store.Saving())
        Log::Warning("Finish: the wallet, the record and the total score are not saved: " + store.Problem());
    // Comes after the commit, so the buttons cannot take the player away before the results were
    // handed to the store.
    ShowButtons();
}

// The review is requested even when the scene has no results buttons.
void Finish::ShowButtons() {
    if (cadButtons) {
        cadButtons->ShowDimond(true);
        StartRoutine(ButtonsWhenShown());
    }
    if (GameManager::GM) GameManager::GM->RequestGameReview();
}

Routine Finish::ButtonsWhenShown() {
    // Taps on buttons nobody can see yet would leave with nothing stored.
    Ref<CanvasGroup> group = cadButtons ? cadButtons->dimondCG : Ref<CanvasGroup>();
    if (!group) co_return;
    // Read once, so the loop needs only the group. A cycleDelay of 1 and a cycleOffset of 0.1, for
    // example, make it wait for an alpha of 0.85.
    const float shown = cadButtons->cycleDelay - 1.5f * cadButtons->cycleOffset;
    while (group && group->alpha < shown) co_await NextFrame();
    // The loop also ends when the group goes away during the wait, so it is tested again before
    // use.
    if (!group) co_return;
    group->interactable = true;
    group->blocksRaycasts = true;
}

void Finish::GoNextLevel() {
    Leave();
    Invoke(&Finish::LoadNewLevel, loadLevelDelay);
}

// The number selects a scene by build index and the string by name: 7 loads "Level_7", while 24
// never becomes "Level_24".
void Finish::LoadNewLevel() {
    if (nextLevelNumber == kAfterLastLevel)
        engine().LoadScene(kAfterLastLevel);
    else
        engine().LoadScene("Level_" + std::to_string(nextLevelNumber));
}

void Finish::GoToMenu() {
    Leave();
    Invoke(&Finish::LoadMenu, loadLevelDelay);
}

void Finish::LoadMenu() { engine().LoadScene("MainMenu"); }

// The common first half of both exits. A missing sound source or overlay is skipped and does not
// hold up the scene load.
void Finish::Leave() {
    // The button sound plays on the buttons' own source, whatever the sound setting.
    if (bf && bf->audios) bf->audios->PlayOneShot(bf->buttonSound);
    if (transitonOn) transitonOn->SetActive(true);
}

GameManager* Finish::Manager(const char* operation) const {
    if (!GameManager::GM) Log::Error(std::string("Finish.") + operation + ": the level has no GameManager");
    return GameManager::GM;
}

// The size test comes first and keeps both index accesses in range. "83;157" passes; "83" and
// "83;-5" do not. Use the two outputs only when the result is true.
bool Finish::ParseRecord(int& bestTime, int& bestScore) const {
    // Neither a time nor a score can be negative: such a record is malformed.
    return info.size() == 2 && SaveKeys::ParseInt(info[0], bestTime) && SaveKeys::ParseInt(info[1], bestScore) &&
           bestTime >= 0 && bestScore >= 0;
}

// nextLevelNumber is one ahead of the level being played, so a value of 2 selects the record of
// level 1.
std::string Finish::RecordKey() const { return SaveKeys::LevelInfo(nextLevelNumber - 1); }

// Reads GM unchecked: callers must have gone through Manager first. Time bonuses cancel out, as
// AddTime raises both values: 120 - 37 and, after 15 extra seconds, 135 - 52 both give 83.
int Finish::TimeUsed() const { return SaturatingSub(GameManager::GM->startTime, GameManager::GM->timeToEnd); }

void Finish::Slide(const Ref<GameObject>& object, Vector2 target) {
    if (!object) return;
    if (auto* mover = object->GetComponent<ChangeRectTransform>()) mover->StartRoutine(mover->RectMoove(target));
}

// Slide and fade are independent, so a popup lacking one of the two components still does the
// other.
void Finish::Popup(const Ref<GameObject>& object, Vector2 target) {
    Slide(object, target);
    if (!object) return;
    if (auto* fader = object->GetComponent<ChangeAlphaDimond>()) fader->ShowDimond(false);
}

// badRecord_ is not exposed; GetBestResult sets it afresh at each finish.
void Finish::Reflect(TypeBuilder<Finish>& t) {
    t.Field("transitonOn", &Finish::transitonOn)
        .Field("loadLevelDelay", &Finish::loadLevelDelay)
        .Field("nextLevelNumber", &Finish::nextLevelNumber)
        .Field("finishPanel", &Finish::finishPanel)
        .Field("alphaFinishPanel", &Finish::alphaFinishPanel)
        .Field("v2UPUI", &Finish::v2UPUI)
        .Field("v2DownUI", &Finish::v2DownUI)
        .Field("upUi", &Finish::upUi)
        .Field("downUi", &Finish::downUi)
        .Field("totalScore", &Finish::totalScore)
        .Field("totalTime", &Finish::totalTime)
        .Field("totalDimond", &Finish::totalDimond)
        .Field("bestLevelScore", &Finish::bestLevelScore)
        .Field("bestTimeLevel", &Finish::bestTimeLevel)
        .Field("delay", &Finish::delay)
        .Field("v2ScoreBonus", &Finish::v2ScoreBonus)
        .Field("v2DimondBonus", &Finish::v2DimondBonus)
        .Field("v2TotalBonus", &Finish::v2TotalBonus)
        .Field("scoreBonusObj", &Finish::scoreBonusObj)
        .Field("dimondBonusObj", &Finish::dimondBonusObj)
        .Field("totalBonusObj", &Finish::totalBonusObj)
        .Field("bonusScore", &Finish::bonusScore)
        .Field("bonusDimond", &Finish::bonusDimond)
        .Field("bonusTotal", &Finish::bonusTotal)
        .Field("cadButtons", &Finish::cadButtons)
        .Field("finishSound", &Finish::finishSound)
        .Field("openLevel", &Finish::openLevel)
        .Field("endLevel", &Finish::endLevel)
        .Field("bf", &Finish::bf)
        .Field("info", &Finish::info)
        .Field("showTotalfirst", &Finish::showTotalfirst)
        .Operation("EndLevel", &Finish::EndLevel)
        .Operation("GetBestResult", &Finish::GetBestResult)
        .Operation("DelayBetweenBonus", &Finish::DelayBetweenBonus)
        .Operation("BonusScore", &Finish::BonusScore)
        .Operation("BonusDimond", &Finish::BonusDimond)
        .Operation("BonusTotalScore", &Finish::BonusTotalScore)
        .Operation("ShowButtons", &Finish::ShowButtons)
        .Operation("GoNextLevel", &Finish::GoNextLevel)
        .Operation("LoadNewLevel", &Finish::LoadNewLevel)
        .Operation("GoToMenu", &Finish::GoToMenu)
        .Operation("LoadMenu", &Finish::LoadMenu);
}

} // namespace ct
