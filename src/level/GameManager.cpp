/*
 * Holds a level's running state: countdown, score, wallet, crystals and sound. OnCreate publishes
 * the instance, spawns the chosen character and applies the saved settings; OnStart then fixes the
 * starting time, loads the wallet and starts the countdown. During play, callers reach it through
 * GM, and its Add methods update the numbers and their labels together. Diamonds stay in memory
 * until SaveDimond writes them. Sums use saturating arithmetic, so large values stop at the limit
 * and do not wrap.
 */
#include "level/GameManager.h"

#include "level/MiniLocalization.h"
#include "level/PlayerHealth.h"
#include "level/SaveKeys.h"
#include "pickups/BonusManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Saturating.h"
#include "platform/store/SavedData.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/PlayerMoovement.h"
#include "presentation/ChangeAlphaDimond.h"
#include "services/RequestGoogleReview.h"

namespace ct {

GameManager* GameManager::GM = nullptr;

void GameManager::OnCreate() {
    GM = this;
    soundsSource = GetComponent<AudioSource>();
    // Must be set before ApplySettings, which skips localisation while ML is null.
    ML = GetComponent<MiniLocalization>();
    SpawnCharacter();
    engine().time().SetTargetFrameRate(60);
    ApplySettings();
    if (mobileInput) mobileInput->SetActive(true);
}

// A saved index that is negative, past the list or on an empty slot falls back to character 0:
// with three templates, a saved 5 spawns the first. The saved value itself is not corrected.
void GameManager::SpawnCharacter() {
    Store& store = SavedData::Of(engine());
    int selected = store.ReadInt(SaveKeys::kSelected);
    bool filled = selected >= 0 && size_t(selected) < spawnPlayer.size() && spawnPlayer[size_t(selected)];
    if (!filled) {
        Log::Warning("GameManager: saved \"selected\" " + std::to_string(selected) +
                     " has no character template in spawnPlayer; spawning character 0");
        selected = 0;
        if (spawnPlayer.empty() || !spawnPlayer[0]) {
            Log::Error("GameManager: spawnPlayer has no character 0 either; the level runs without a character");
            return;
        }
    }
    Vector3 at = spawnPosition ? spawnPosition->position() : Vector3{};
    activePlayer = scene().Spawn(spawnPlayer[size_t(selected)], at);
    if (!activePlayer) return;
    pm = activePlayer->GetComponent<PlayerMoovement>();
    // Added before OnStart copies timeToEnd into startTime, so the character's extra seconds count
    // as time given and not as time used.
    if (pm) timeToEnd = SaturatingAdd(timeToEnd, pm->addTime);
}

// Reads three comma-separated fields: "1,0,2" means music on, sound off, language 2. One bad field
// discards all three, so the settings are never a mix of saved and default values.
void GameManager::ApplySettings() {
    std::string saved = SavedData::Of(engine()).ReadText(SaveKeys::kMainSettings);
    std::vector<std::string> fields = SaveKeys::Split(saved, ',');
    int language = 0;
    bool valid = fields.size() == 3 && SaveKeys::ParseInt(fields[2], language) && language >= 0 && language <= 3;
    if (!valid) {
        // The menu writes this before any level can load, so this is a damaged store.
        Log::Warning("GameManager: saved \"mainsettings\" \"" + saved +
                     "\" is not music,sound,language (language 0 to 3); playing with music and sound on in "
                     "language 0");
        fields = {"1", "1", "0"};
        language = 0;
    }
    // Kept after startup because ChangeMusic looks up the music field again.
    mainSettingsKey = fields;
    // Only the exact text "0" switches music or sound off; any other text leaves it on.
    if (mainSettingsKey[0] == "0" && musicSource) musicSource->Stop();
    if (mainSettingsKey[1] == "0") isSound = false;
    languageId = language;
    if (ML) {
        ML->Localize(languageId);
        ML->ChooseLocalizeGameobjet(languageId);
    }
}

void GameManager::OnStart() {
    startTime = timeToEnd;
    // dimondAmount holds the player's whole wallet, not just this level's finds, which is why
    // SaveDimond can simply overwrite the stored count.
    AddDimond(SaveKeys::ReadCount(SavedData::Of(engine()), SaveKeys::kDimond));
    StartRoutine(LevelTime());
}

// Takes a second off before it waits, so a start value of 3 shows 2, 1, 0 and time runs out two
// seconds after the start. Changing timeToEnd from outside does not change the number of passes;
// AddTime restarts the routine for that.
Routine GameManager::LevelTime() {
    int ticks = timeToEnd;
    while (ticks > 0) {
        timeToEnd -= 1;
        if (timeText) {
            // Chosen anew on each pass: 31 is white, 30 has the warning colour, and added time can
            // turn the label white again.
            timeText->color = timeToEnd <= 30 ? timeLeftColor : Color::White();
            timeText->SetText(TimeText(timeToEnd));
        }
        if (timeToEnd <= 0) {
            Log::Info("Deth time");
            // The player is told why before the death runs.
            if (timesUp) {
                timesUp->SetActive(true);
                Invoke(&GameManager::HideTimesUp, 2);
            }
            if (PlayerHealth* health = activePlayer ? activePlayer->GetComponent<PlayerHealth>() : nullptr)
                health->TakeDamage(3);
            // Ends this routine too, at its next wait.
            StopAllRoutines();
        }
        co_await Seconds(1);
        // Hides the entry overlay after the first full wait. The flag is a member, so a countdown
        // restarted by AddTime does not do it again.
        if (!offTransition) {
            offTransition = true;
            if (transitionOff) transitionOff->SetActive(false);
        }
        ticks -= 1;
    }
}

// The seconds are not padded: 65 with the separator ": " gives "1: 5".
std::string GameManager::TimeText(int seconds, const char* separator) {
    return std::to_string(seconds / 60) + separator + std::to_string(seconds % 60);
}

void GameManager::ShowScore() {
    if (scoreText) scoreText->SetText(std::to_string(totalScore));
}

void GameManager::AddScore(int score) {
    if (isSound && fruitSoundSource) {
        float now = engine().time().GameTime();
        // Each call restarts the window, so a streak lasts as long as the gaps stay below
        // soundPitchDelay. The first sound of a streak plays at pitch 1, the second at 1 too, then
        // 1.1, 1.2 and so on. With sound off the streak is not tracked.
        if (now < startPitchTime + soundPitchDelay) {
            startPitchTime = now;
            fruitSoundSource->pitch = pitchValue;
            pitchValue += 0.1f;
        } else {
            pitchValue = 1;
            startPitchTime = now;
            fruitSoundSource->pitch = 1;
        }
        fruitSoundSource->PlayOneShot(fruitSound);
    }
    // Both the doubling and the sum saturate; 10 points count as 20 while the doubler is on.
    totalScore = SaturatingAdd(totalScore, doubler ? SaturatingDouble(score) : score);
    ShowScore();
}

// Scores like AddScore, doubler included, but plays no fruit sound and leaves the pitch streak
// alone.
void GameManager::AddScoreForEnemy(int score) {
    totalScore = SaturatingAdd(totalScore, doubler ? SaturatingDouble(score) : score);
    ShowScore();
}

// Raises both values, so the time used (startTime - timeToEnd) stays the same. The old countdown
// must be stopped before the new one starts; two at once would take two seconds off per second.
void GameManager::AddTime(int timeToAdd) {
    startTime = SaturatingAdd(startTime, timeToAdd);
    timeToEnd = SaturatingAdd(timeToEnd, timeToAdd);
    StopAllRoutines();
    StartRoutine(LevelTime());
    PlaySound(bonusSound);
    if (timeText) timeText->SetText(TimeText(timeToEnd, ": "));
}

// Changes only the wallet in memory and its label; SaveDimond has to follow for the diamonds to be
// kept.
void GameManager::AddDimond(int dimond) {
    if (cad) cad->ShowDimond(false);
    PlaySound(dimondSound);
    dimondAmount = SaturatingAdd(dimondAmount, dimond);
    if (dimondText) dimondText->SetText(std::to_string(dimondAmount));
}

// crystalAmount doubles as the index of the next image to light. With three images, calls one to
// three light them and a fourth only plays the sound. An empty image slot still counts.
void GameManager::AddCrystatls() {
    PlaySound(crystalSound);
    if (crystalAmount < 0 || size_t(crystalAmount) >= crystalsImage.size()) return;
    if (Image* lit = crystalsImage[size_t(crystalAmount)].get()) lit->color = Color(255, 255, 255, 255);
    crystalAmount += 1;
}

void GameManager::SaveDimond() { SavedData::Of(engine()).WriteInt(SaveKeys::kDimond, dimondAmount); }

void GameManager::PlaySound(std::shared_ptr<AudioClip> ac) {
    if (isSound && soundsSource) soundsSource->PlayOneShot(std::move(ac));
}

// The clip is swapped even while music is off; only playback depends on the setting. If no
// settings have been read yet, music counts as on.
void GameManager::ChangeMusic(std::shared_ptr<AudioClip> music) {
    if (!musicSource) return;
    musicSource->SetClip(std::move(music));
    if (mainSettingsKey.empty() || mainSettingsKey[0] != "0") musicSource->Play();
}

// Stops the countdown where it stands: timeToEnd keeps its value, and AddTime would start it
// again.
void GameManager::StopTime() { StopAllRoutines(); }

void GameManager::HideTimesUp() {
    if (timesUp) timesUp->SetActive(false);
}

void GameManager::RequestGameReview() {
    if (RGR) RGR->Request();
}

// soundsSource and ML are listed, but OnCreate overwrites both with this object's own components.
void GameManager::Reflect(TypeBuilder<GameManager>& t) {
    t.Field("transitionOff", &GameManager::transitionOff)
        .Field("timesUp", &GameManager::timesUp)
        .Field("offTransition", &GameManager::offTransition)
        .Field("spawnPlayer", &GameManager::spawnPlayer)
        .Field("activePlayer", &GameManager::activePlayer)
        .Field("spawnPosition", &GameManager::spawnPosition)
        .Field("pm", &GameManager::pm)
        .Field("scoreText", &GameManager::scoreText)
        .Field("totalScore", &GameManager::totalScore)
        .Field("crystalAmount", &GameManager::crystalAmount)
        .Field("crystalsImage", &GameManager::crystalsImage)
        .Field("timeLeftColor", &GameManager::timeLeftColor)
        .Field("startTime", &GameManager::startTime)
        .Field("timeToEnd", &GameManager::timeToEnd)
        .Field("timeText", &GameManager::timeText)
        .Field("dimondText", &GameManager::dimondText)
        .Field("dimondSound", &GameManager::dimondSound)
        .Field("dimondAmount", &GameManager::dimondAmount)
        .Field("cad", &GameManager::cad)
        .Field("mobileInput", &GameManager::mobileInput)
        .Field("doubler", &GameManager::doubler)
        .Field("BM", &GameManager::BM)
        .Field("soundsSource", &GameManager::soundsSource)
        .Field("musicSource", &GameManager::musicSource)
        .Field("fruitSoundSource", &GameManager::fruitSoundSource)
        .Field("soundPitchDelay", &GameManager::soundPitchDelay)
        .Field("mainClip", &GameManager::mainClip)
        .Field("languageId", &GameManager::languageId)
        .Field("ML", &GameManager::ML)
        .Field("fruitSound", &GameManager::fruitSound)
        .Field("crystalSound", &GameManager::crystalSound)
        .Field("bonusSound", &GameManager::bonusSound)
        .Field("energyCrystal", &GameManager::energyCrystal)
        .Field("pitchValue", &GameManager::pitchValue)
        .Field("startPitchTime", &GameManager::startPitchTime)
        .Field("isSound", &GameManager::isSound)
        .Field("mainSettingsKey", &GameManager::mainSettingsKey)
        .Field("RGR", &GameManager::RGR)
        .Operation("AddScore", &GameManager::AddScore)
        .Operation("AddScoreForEnemy", &GameManager::AddScoreForEnemy)
        .Operation("AddTime", &GameManager::AddTime)
        .Operation("AddDimond", &GameManager::AddDimond)
        .Operation("AddCrystatls", &GameManager::AddCrystatls)
        .Operation("SaveDimond", &GameManager::SaveDimond)
        .Operation("PlaySound", &GameManager::PlaySound)
        .Operation("ChangeMusic", &GameManager::ChangeMusic)
        .Operation("StopTime", &GameManager::StopTime)
        .Operation("HideTimesUp", &GameManager::HideTimesUp)
        .Operation("RequestGameReview", &GameManager::RequestGameReview);
}

} // namespace ct
