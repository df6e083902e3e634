/*
 * Runs two kinds of state side by side: the booster stock, kept as text entries, and three
 * countdowns, each a number of seconds left plus the coroutine that lowers it. The booster
 * operations test Stock and InPlay and then pass on to GiveShield, OnSpeed or the GameManager,
 * while pickups can call those directly. Every start or extension adds to the seconds left, stops
 * the old coroutine and starts a new one with the total. OnFrame reads the same seconds to make
 * the indicators blink.
 */
#include "pickups/BonusManager.h"

#include <cmath>

#include "level/GameManager.h"
#include "level/PlayerHealth.h"
#include "level/SaveKeys.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/store/SavedData.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player/PlayerMoovement.h"

namespace ct {

namespace {

void Show(const Ref<GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

void Write(const Ref<Text>& label, int seconds) {
    if (label) label->SetText(std::to_string(seconds));
}

// Returns true when the delay is refused, so the caller must return at once. This has to happen
// before any flag or indicator is touched: the end of a power-up is handled inside the countdown
// loop, which never runs for 0.
bool RefuseDelay(const char* what, int delay) {
    if (delay > 0) return false;
    Log::Warning(std::string("BonusManager: ") + what + " for " + std::to_string(delay) +
                 " s ignored (it needs a positive number of seconds)");
    return true;
}

} // namespace

void BonusManager::Reflect(TypeBuilder<BonusManager>& t) {
    // The names stand in the order of the enum values 0 to 4; a change in one list has to be made
    // in the other. OnSpeed is not among the operations below, so by name the boost is reached
    // through AddSpeed.
    t.Enum("fruit", &BonusManager::fruit,
           {"timeApple", "lifeStrawberry", "shieldCherry", "speedBoots", "scoreDoubler"})
        .Field("uiShield", &BonusManager::uiShield)
        .Field("shieldTimer", &BonusManager::shieldTimer)
        .Field("shieldObj", &BonusManager::shieldObj)
        .Field("shieldDelay", &BonusManager::shieldDelay)
        .Field("uiSpeed", &BonusManager::uiSpeed)
        .Field("speedTimer", &BonusManager::speedTimer)
        .Field("delaySpeed", &BonusManager::delaySpeed)
        .Field("speedDelay", &BonusManager::speedDelay)
        .Field("uiDoubler", &BonusManager::uiDoubler)
        .Field("doublerText", &BonusManager::doublerText)
        .Field("changeColor", &BonusManager::changeColor)
        .Field("doublerTimer", &BonusManager::doublerTimer)
        .Field("doublerDelay", &BonusManager::doublerDelay)
        .Field("isShield", &BonusManager::isShield)
        .Field("isSpeedBoost", &BonusManager::isSpeedBoost)
        .Field("boostersAmount", &BonusManager::boostersAmount)
        .Field("boostersInfo", &BonusManager::boostersInfo)
        .Field("timeToAdd", &BonusManager::timeToAdd)
        .Field("boosterButtons", &BonusManager::boosterButtons)
        .Field("shieldEndSound", &BonusManager::shieldEndSound)
        .Field("warnSeconds", &BonusManager::warnSeconds)
        .Operation("OnShield", &BonusManager::OnShield)
        .Operation("GiveShield", &BonusManager::GiveShield)
        .Operation("AddHealth", &BonusManager::AddHealth)
        .Operation("AddTime", &BonusManager::AddTime)
        .Operation("AddSpeed", &BonusManager::AddSpeed)
        .Operation("MinusBooster", &BonusManager::MinusBooster)
        .Operation("OnDoubler", &BonusManager::OnDoubler);
}

void BonusManager::OnStart() {
    LoadStock();
    // Read once: a character that becomes active later is not picked up here. With no player,
    // Movement gives null, InPlay answers false and no booster can be used.
    if (GameManager::GM) player = GameManager::GM->activePlayer;
}

// ---- the booster stock ----

void BonusManager::LoadStock() {
    Store& store = SavedData::Of(engine());
    // Has tells a missing entry from a stored one that can't be used, and the two get different
    // log lines.
    const bool saved = store.Has(SaveKeys::kBoosters);
    const std::string text = store.ReadText(SaveKeys::kBoosters);
    boostersInfo = saved ? SaveKeys::Split(text, ',') : std::vector<std::string>{};

    std::string bad;
    for (int id = 0; id < kBoosterKinds; ++id) {
        int count = 0;
        // The size test comes first so that a short list is never indexed past its end. A stored
        // "5,-1,x,2" leaves bad as "1, 2".
        bool usable = size_t(id) < boostersInfo.size() && SaveKeys::ParseInt(boostersInfo[size_t(id)], count) &&
                      count >= 0;
        if (!usable) bad += (bad.empty() ? "" : ", ") + std::to_string(id);
    }
    if (!saved) {
        Log::Warning("BonusManager: no saved \"boosters\"; every booster counts as 0");
    } else if (!bad.empty() || boostersInfo.size() != size_t(kBoosterKinds)) {
        Log::Warning("BonusManager: saved \"boosters\" \"" + text +
                     "\" is not four counts (health,shield,time,speed); " +
                     (bad.empty() ? std::string("the extra entries are kept") : "booster " + bad + " counts as 0"));
    }
    // A short stock is filled up with empty counts, written as 0 if a spend rewrites it.
    while (boostersInfo.size() < size_t(kBoosterKinds)) boostersInfo.push_back("0");
    for (int id = 0; id < kBoosterKinds; ++id) ShowStock(id);
}

int BonusManager::Stock(int boosterID) const {
    int count = 0;
    if (boosterID < 0 || size_t(boosterID) >= boostersInfo.size()) return 0;
    // The text is parsed on each read and not corrected in place, which is how an unusable entry
    // keeps its original wording until the stock is written back.
    if (!SaveKeys::ParseInt(boostersInfo[size_t(boosterID)], count) || count < 0) return 0;
    return count;
}

void BonusManager::ShowStock(int boosterID) {
    if (boosterID < 0) return;
    // Buttons and labels are bounded separately, since either list may be shorter than the stock
    // or hold empty references.
    if (size_t(boosterID) < boosterButtons.size())
        if (Selectable* button = boosterButtons[size_t(boosterID)].get()) button->interactable = Stock(boosterID) > 0;
    if (size_t(boosterID) >= boostersAmount.size()) return;
    if (Text* label = boostersAmount[size_t(boosterID)].get()) label->SetText("x" + std::to_string(Stock(boosterID)));
}

void BonusManager::MinusBooster(int boosterID) {
    if (boosterID < 0 || boosterID >= kBoosterKinds) {
        Log::Warning("BonusManager: MinusBooster with unknown booster id " + std::to_string(boosterID));
        return;
    }
    const int count = Stock(boosterID);
    // A count of 1 or more also proves that the entry exists, so the index on the next line is in
    // range.
    if (count < 1 || !InPlay()) return;
    boostersInfo[size_t(boosterID)] = std::to_string(count - 1);
    ShowStock(boosterID);
    SavedData::Of(engine()).WriteText(SaveKeys::kBoosters, SaveKeys::Join(boostersInfo, ','));
}

// ---- the booster operations ----

bool BonusManager::InPlay() const {
    PlayerMoovement* pm = Movement();
    // A missing movement component counts as out of play, just like a disabled one.
    return pm && pm->enabled;
}

void BonusManager::AddHealth() {
    if (Stock(kHealthBooster) < 1 || !InPlay()) return;
    PlayerHealth* health = Health();
    // Every refusal stands before MinusBooster, so a booster is not spent on a character that
    // can't be healed.
    if (!health || health->currentHealth == health->maxHealth || health->currentHealth <= 0) return;
    // MinusBooster repeats the stock and InPlay tests; both have just passed, so the spend goes
    // through before the point of health is added.
    MinusBooster(kHealthBooster);
    health->AddHealth(1);
}

void BonusManager::AddTime() {
    if (Stock(kTimeBooster) < 1 || !InPlay()) return;
    if (GameManager::GM) GameManager::GM->AddTime(timeToAdd);
}

void BonusManager::AddSpeed(int booster) {
    if (Stock(kSpeedBooster) < 1 || !InPlay()) return;
    // The argument sets the strength of the boost; its length comes from delaySpeed.
    OnSpeed(booster, delaySpeed);
}

void BonusManager::OnShield(int delay) {
    if (Stock(kShieldBooster) < 1 || !InPlay()) return;
    GiveShield(delay);
}

// ---- the timed power-ups ----

void BonusManager::GiveShield(int delay) {
    if (RefuseDelay("shield", delay)) return;
    // ActivateShield is for the start only. An extension skips it and just lengthens the
    // countdown; isShield itself is raised by ShieldCouroutine.
    if (!isShield) {
        if (PlayerHealth* health = Health()) health->ActivateShield(shieldObj);
        Show(uiShield, true);
    }
    PlayBonusSound();
    // With 4 s left, a delay of 10 makes 14, and the new coroutine counts all 14.
    shieldDelay += delay;
    Write(shieldTimer, shieldDelay);
    // The old countdown must stop first: two running together would each take a second off
    // shieldDelay, and the shield would run out twice as fast.
    if (shieldCor) StopRoutine(shieldCor);
    shieldCor = StartRoutine(ShieldCouroutine(shieldDelay));
}

Routine BonusManager::ShieldCouroutine(int delay) {
    isShield = true;
    // n and shieldDelay start equal and fall together, so the end branch is reached on the last
    // turn: a delay of 3 shows 2, 1, 0 and then switches off.
    for (int n = delay; n > 0; --n) {
        co_await Seconds(1);
        shieldDelay -= 1;
        Write(shieldTimer, shieldDelay);
        if (shieldDelay <= 0) {
            if (PlayerHealth* health = Health()) health->DisactivateShield();
            isShield = false;
            Show(uiShield, false);
            if (shieldEndSound && GameManager::GM) GameManager::GM->PlaySound(shieldEndSound);
        }
    }
}

void BonusManager::OnSpeed(int speed, int delay) {
    if (RefuseDelay("speed boost", delay)) return;
    // Strength is fixed by the call that starts the boost. If 3 is running and a call brings 5,
    // only the seconds are added and boostApplied stays 3.
    if (!isSpeedBoost) {
        if (PlayerMoovement* pm = Movement()) pm->BoostSpeed(float(speed));
        boostApplied = speed;
        isSpeedBoost = true;
        Show(uiSpeed, true);
    }
    PlayBonusSound();
    speedDelay += delay;
    Write(speedTimer, speedDelay);
    if (speedCor) StopRoutine(speedCor);
    // The running boost is taken off at the end, not this call's amount: a
    // different amount would leave the run speed changed for good.
    speedCor = StartRoutine(SpeedCouroutine(speedDelay, boostApplied));
}

Routine BonusManager::SpeedCouroutine(int delay, int speed) {
    for (int n = delay; n > 0; --n) {
        co_await Seconds(1);
        speedDelay -= 1;
        Write(speedTimer, speedDelay);
        if (speedDelay <= 0) {
            isSpeedBoost = false;
            // The exact opposite of the starting call: BoostSpeed(3) is undone by BoostSpeed(-3).
            // The amount arrives as a parameter, so it doesn't depend on boostApplied, which is
            // cleared next.
            if (PlayerMoovement* pm = Movement()) pm->BoostSpeed(-float(speed));
            boostApplied = 0;
            Show(uiSpeed, false);
        }
    }
}

void BonusManager::OnDoubler(int delay) {
    if (RefuseDelay("score doubler", delay)) return;
    GameManager* gm = GameManager::GM;
    // The running flag lives in the GameManager, not here. Without one the seconds and the text
    // colour still change, but the indicator is not shown.
    if (gm && !gm->doubler) {
        gm->doubler = true;
        Show(uiDoubler, true);
    }
    // Set on every call, extensions included; DoublerCouroutine puts white back when the seconds
    // reach 0.
    if (doublerText) doublerText->color = changeColor;
    doublerDelay += delay;
    Write(doublerTimer, doublerDelay);
    if (doublerCor) StopRoutine(doublerCor);
    doublerCor = StartRoutine(DoublerCouroutine(doublerDelay));
}

Routine BonusManager::DoublerCouroutine(int delay) {
    for (int n = delay; n > 0; --n) {
        co_await Seconds(1);
        doublerDelay -= 1;
        Write(doublerTimer, doublerDelay);
        if (doublerDelay <= 0) {
            if (GameManager::GM) GameManager::GM->doubler = false;
            Show(uiDoubler, false);
            if (doublerText) doublerText->color = Color(1, 1, 1, 1);
        }
    }
}

// ---- helpers ----

void BonusManager::OnFrame() {
    // All three are passed on every frame, running or not, because Blink is also what brings an
    // indicator back to full brightness.
    Blink(uiShield, isShield, shieldDelay);
    Blink(uiSpeed, isSpeedBoost, speedDelay);
    Blink(uiDoubler, GameManager::GM && GameManager::GM->doubler, doublerDelay);
}

void BonusManager::Blink(const Ref<GameObject>& indicator, bool running, int secondsLeft) const {
    CanvasGroup* group = indicator ? indicator->GetComponent<CanvasGroup>() : nullptr;
    if (!group) return;
    // With warnSeconds at 3 this holds while the label reads 3, 2 or 1.
    const bool warn = running && secondsLeft > 0 && secondsLeft <= warnSeconds;
    // Bright for the first half of every half second, faded for the second.
    const float phase = std::fmod(engine().time().GameTime(), 0.5f);
    // At a game time of 7.3 s the phase is 0.3 and the alpha 0.3; at 7.1 s the phase is 0.1 and
    // the alpha 1. Alpha is written even without a warning, so a power-up extended during a faded
    // phase doesn't stay faded.
    group->alpha = warn && phase >= 0.25f ? 0.3f : 1.f;
}

// Looked up on each call, and null when either the character or the component is absent, so
// callers have to test the result.
PlayerHealth* BonusManager::Health() const { return player ? player->GetComponent<PlayerHealth>() : nullptr; }

PlayerMoovement* BonusManager::Movement() const {
    return player ? player->GetComponent<PlayerMoovement>() : nullptr;
}

void BonusManager::PlayBonusSound() {
    if (GameManager* gm = GameManager::GM) gm->PlaySound(gm->bonusSound);
}

} // namespace ct
