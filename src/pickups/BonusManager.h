#pragma once
// BonusManager: the level's power-up controller, reached as GM.BM. It runs the
// three timed power-ups (shield, speed boost, score doubler) and spends the
// player's booster stock.
//
// Timed power-ups. Each is idle (flag off, indicator hidden, 0 s left) or
// running (flag on, indicator shown, its label counting whole seconds down
// once per second of scaled game time, so a pause freezes it). A pickup or a
// booster starts it or extends it: the seconds add up, the running countdown
// is dropped with the part-second it was waiting for, and a new one counts the
// whole total from that moment. The flags are isShield, isSpeedBoost and
// GM.doubler (which doubles every score while on).
//   - shield: PlayerHealth.ActivateShield(shieldObj) at the start,
//     DisactivateShield at the end (and shieldEndSound);
//   - speed: PlayerMoovement.BoostSpeed(+amount) at the start and the same
//     amount taken off at the end; a boost already running is not applied
//     twice, whatever amount a later pickup brings;
//   - doubler: doublerText turns changeColor while it runs, white after.
// In its last warnSeconds an indicator with a CanvasGroup blinks (twice a
// second of game time, so it stands still while paused).
// OnShield and OnSpeed play GM.bonusSound; OnDoubler is silent (the doubler
// fruit plays it). A delay of 0 s or less is refused with a log line: it would
// start a power-up that never ends.
//
// Booster stock. On start the saved "boosters" ("5,5,5,5": health, shield,
// time, speed) is read and shown as "x5" on the four boostersAmount labels.
// A count that is missing, empty, negative or not a number counts as 0 (one
// log line names the bad value; the entry itself is kept as it was and is
// written back unchanged). MinusBooster(id) takes one off a count of 1 or
// more and writes the whole stock back at once, so spent boosters stay spent
// when the level is left early; a count never goes below 0.
//   - AddHealth spends by itself, and only when hurt (not at full health, not
//     once dead);
//   - OnShield, AddTime and AddSpeed only check their count: the scene wires
//     each booster button to call the use operation first and then
//     MinusBooster with its id (called the other way round, the last booster
//     would be spent before the check and not used).
// No booster is used or spent once the character is out of play (dead or at
// the finish, when its PlayerMoovement is disabled): keys stay bound while the
// results panel is up, and more time there would restart the countdown.
//
// The shield cherry calls GiveShield, which is OnShield without the stock
// test: a shield found in the level does not depend on the shop's stock.
#include <memory>
#include <string>
#include <vector>

#include "pickups/BonusFruits.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Template.h"

namespace ct {

template <class T> class TypeBuilder;
class AudioClip;
class PlayerHealth;
class PlayerMoovement;
class Selectable;
class Text;

class BonusManager : public Behaviour {
public:
    /// Booster ids: the index into the stock and into boostersAmount.
    static constexpr int kHealthBooster = 0;
    static constexpr int kShieldBooster = 1;
    static constexpr int kTimeBooster = 2;
    static constexpr int kSpeedBooster = 3;
    static constexpr int kBoosterKinds = 4;

    /// Not used by any operation.
    bonusFruits fruit = bonusFruits::timeApple;
    /// Shown while the shield runs.
    Ref<GameObject> uiShield;
    /// Seconds of shield left.
    Ref<Text> shieldTimer;
    /// The bubble handed to the character's PlayerHealth.ActivateShield.
    Template shieldObj;
    Ref<GameObject> uiSpeed;
    Ref<Text> speedTimer;
    /// Seconds of boost the speed booster gives.
    int delaySpeed = 7;
    Ref<GameObject> uiDoubler;
    /// Turns changeColor while the doubler runs, opaque white after.
    Ref<Text> doublerText;
    Color changeColor;
    Ref<Text> doublerTimer;
    bool isShield = false;
    bool isSpeedBoost = false;
    /// One stock label per booster id ("x5"); at least 4.
    std::vector<Ref<Text>> boostersAmount;
    /// Seconds the time booster adds to the countdown.
    int timeToAdd = 0;
    /// The drawer's buttons by booster id (optional): one with an empty stock is
    /// greyed out and takes no presses.
    std::vector<Ref<Selectable>> boosterButtons;
    /// Played when the shield wears off (optional).
    std::shared_ptr<AudioClip> shieldEndSound;
    /// Seconds left from which a running indicator blinks; 0 never.
    int warnSeconds = 3;

    /// Seconds left of each power-up (0 while idle).
    int ShieldDelay() const { return shieldDelay; }
    int SpeedDelay() const { return speedDelay; }
    int DoublerDelay() const { return doublerDelay; }
    /// The stock as read and spent, one text per booster id (at least 4).
    const std::vector<std::string>& BoostersInfo() const { return boostersInfo; }
    /// The usable count of a booster: its entry as a number, 0 when unusable.
    int Stock(int boosterID) const;

    /// The shield booster: when its count is 1 or more, GiveShield(delay).
    void OnShield(int delay);
    /// Starts or extends the shield by `delay` seconds, whatever the stock.
    void GiveShield(int delay);
    /// Uses a health booster (spends it) when hurt.
    void AddHealth();
    /// Uses a time booster: timeToAdd more seconds when its count is 1 or more.
    void AddTime();
    /// Uses a speed booster: `booster` more speed for delaySpeed seconds when
    /// its count is 1 or more.
    void AddSpeed(int booster);
    /// Spends one booster of `boosterID` and stores the stock.
    void MinusBooster(int boosterID);
    /// Starts or extends the speed boost (`speed` more run speed, `delay` s).
    void OnSpeed(int speed, int delay);
    /// Starts or extends the score doubler.
    void OnDoubler(int delay);

    /// The countdowns (started by the operations above).
    Routine ShieldCouroutine(int delay);
    Routine SpeedCouroutine(int delay, int speed);

    void OnStart() override;
    void OnFrame() override;

    static void Reflect(TypeBuilder<BonusManager>& t);

private:
    Routine DoublerCouroutine(int delay);
    void LoadStock();
    void ShowStock(int boosterID);
    bool InPlay() const;
    PlayerHealth* Health() const;
    PlayerMoovement* Movement() const;
    void PlayBonusSound();
    void Blink(const Ref<GameObject>& indicator, bool running, int secondsLeft) const;

    int shieldDelay = 0;
    int speedDelay = 0;
    int doublerDelay = 0;
    /// The character (GM.activePlayer), taken on start.
    Ref<GameObject> player;
    std::vector<std::string> boostersInfo;
    /// The speed added when the running boost started; taken off at its end.
    int boostApplied = 0;
    RoutineHandle shieldCor;
    RoutineHandle speedCor;
    RoutineHandle doublerCor;
};

} // namespace ct
