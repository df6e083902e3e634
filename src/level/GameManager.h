#pragma once
// GameManager: the one controller of a level scene, reached by every other
// component through the static GM.
//
// On creation (before any start hook of the level) it publishes GM, spawns the
// character the player chose ("selected") at spawnPosition, adds the
// character's extra time to the budget, caps the frame rate at 60, applies the
// saved music, sound and language settings ("mainsettings") and shows the
// touch controls. On start it loads the diamond wallet ("dimond") and starts
// the countdown.
//
// Countdown (LevelTime, a routine of this component): its first tick runs at
// once, later ones one second of scaled time apart, so a pause freezes it. Each
// tick takes a second off timeToEnd and writes the label ("1:39", "0:5"; the
// colour turns to timeLeftColor at 30 s or less, white above). At 0 the
// character takes 3 damage and the countdown stops for good (unless AddTime
// restarts it). A budget of 100 therefore shows 1:39 from the first frame
// and times out 99 s later. Stopping all routines of this component
// (StopTime, the finish) stops exactly the countdown.
//
// AddTime(n) adds n to both startTime and timeToEnd and restarts the countdown,
// whose first tick takes one second off at once; the label then reads with
// ": " ("0: 54") until the next tick rewrites it. So timeToEnd ends up n - 1
// higher.
//
// Scores: AddScore plays the fruit sound on fruitSoundSource with a rising
// pitch (1, 1, 1.1, 1.2, ... while pick-ups come less than soundPitchDelay
// seconds apart; a longer gap starts again at 1); AddScore and
// AddScoreForEnemy add twice the amount while `doubler` is on.
//
// Diamonds picked up live in dimondAmount until SaveDimond writes the whole
// wallet (on death and at the finish); leaving any other way keeps nothing.
//
// Sounds: PlaySound is silent when sound effects are off in the settings;
// music off stops musicSource once on creation, and ChangeMusic then swaps the
// clip without playing it. The music source is expected to play mainClip by
// itself (playOnAwake).
//
// Bad saved data: a "mainsettings" that is missing or not three fields with a
// language id 0..3 is reported in the log and read as music on, sound on,
// language 0; a "selected" without a filled spawnPlayer slot falls back to
// slot 0 with a message. Nothing is written back.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"

namespace ct {

template <class T> class TypeBuilder;
class AudioClip;
class AudioSource;
class BonusManager;
class ChangeAlphaDimond;
class Image;
class MiniLocalization;
class PlayerMoovement;
class RequestGoogleReview;
class Text;
class Transform;

class GameManager : public Behaviour {
public:
    /// The manager of the level now loaded. Set on creation; never cleared.
    static GameManager* GM;

    /// The scene-entry overlay, hidden one second into the countdown.
    Ref<GameObject> transitionOff;
    bool offTransition = false;
    /// A "Time's up!" notice, shown when the countdown reaches 0 (just before
    /// the time-out hurts the character) and hidden again 2 s later.
    Ref<GameObject> timesUp;
    /// One character template per character id, in shop order.
    std::vector<Template> spawnPlayer = std::vector<Template>(4);
    /// The spawned character (set on creation).
    GameObject* activePlayer = nullptr;
    Ref<Transform> spawnPosition;
    /// The spawned character's movement.
    Ref<PlayerMoovement> pm;
    Ref<Text> scoreText;
    int totalScore = 0;
    int crystalAmount = 0;
    /// One image per crystal, lit opaque white in pick-up order.
    std::vector<Ref<Image>> crystalsImage = std::vector<Ref<Image>>(3);
    /// The time label's colour at 30 seconds or less.
    Color timeLeftColor;
    /// The whole time budget in seconds (set on start, grown by AddTime).
    int startTime = 0;
    /// Seconds left.
    int timeToEnd = 100;
    Ref<Text> timeText;
    Ref<Text> dimondText;
    std::shared_ptr<AudioClip> dimondSound;
    /// The whole wallet while the level runs: stored diamonds plus those picked up.
    int dimondAmount = 0;
    /// Fader of the diamond counter.
    Ref<ChangeAlphaDimond> cad;
    /// The touch-control panel, shown on creation.
    Ref<GameObject> mobileInput;
    /// Score doubler on (set and cleared by the bonus manager).
    bool doubler = false;
    /// The level's power-up controller (scene data).
    Ref<BonusManager> BM;
    /// Short sounds; taken on creation from this object.
    Ref<AudioSource> soundsSource;
    Ref<AudioSource> musicSource;
    /// The fruit sound, with its rising pitch.
    Ref<AudioSource> fruitSoundSource;
    /// Seconds within which fruit pick-ups count as one chain.
    float soundPitchDelay = 0.7f;
    /// The level's main music, restored after a boss fight.
    std::shared_ptr<AudioClip> mainClip;
    int languageId = 0;
    /// The level's translation table; taken on creation from this object.
    Ref<MiniLocalization> ML;
    std::shared_ptr<AudioClip> fruitSound;
    std::shared_ptr<AudioClip> crystalSound;
    std::shared_ptr<AudioClip> bonusSound;
    std::shared_ptr<AudioClip> energyCrystal;
    /// Pitch of the next chained fruit sound.
    float pitchValue = 1;
    /// Game time of the last fruit sound.
    float startPitchTime = 0;
    /// Sound effects on (cleared on creation when the settings say off).
    bool isSound = true;
    /// "mainsettings" split into its fields: music flag, sound flag, language id.
    std::vector<std::string> mainSettingsKey = std::vector<std::string>(3);
    /// The store review prompt; may be absent.
    Ref<RequestGoogleReview> RGR;

    int StartTime() const { return startTime; }
    int Score() const { return totalScore; }
    int Crystal() const { return crystalAmount; }
    int Dimond() const { return dimondAmount; }

    /// Fruit sound, then totalScore += score (doubled while `doubler`).
    void AddScore(int score);
    /// totalScore += score (doubled while `doubler`), no sound.
    void AddScoreForEnemy(int score);
    /// More time: restarts the countdown (see above).
    void AddTime(int timeToAdd);
    /// Flashes the counter, plays dimondSound, dimondAmount += dimond.
    void AddDimond(int dimond);
    /// Plays crystalSound and lights the next crystal image.
    void AddCrystatls();
    /// Writes the whole wallet to "dimond".
    void SaveDimond();
    /// Plays `ac` once on soundsSource unless sound effects are off.
    void PlaySound(std::shared_ptr<AudioClip> ac);
    /// New music clip; plays it unless music is off.
    void ChangeMusic(std::shared_ptr<AudioClip> music);
    /// Stops the countdown.
    void StopTime();
    /// Hides the "Time's up!" notice.
    void HideTimesUp();
    /// Asks for the store review when RGR is set.
    void RequestGameReview();

    /// The countdown routine.
    Routine LevelTime();

    /// Whole seconds as a label: minutes, `separator`, seconds, no leading
    /// zeros (75 -> "1:15", 65 -> "1:5"). Also used by the finish's results.
    static std::string TimeText(int seconds, const char* separator = ":");

    void OnCreate() override;
    void OnStart() override;

    static void Reflect(TypeBuilder<GameManager>& t);

private:
    void ApplySettings();
    void SpawnCharacter();
    void ShowScore();
};

} // namespace ct
