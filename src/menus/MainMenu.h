#pragma once
// MainMenu: the menu scene's host. It shows the total score, dresses the
// menu at random, hands the total to the leaderboard, switches between the
// start screen and the level panel, plays the menu's short sounds, and
// offers the reset of saved progress.
//
//   creation  "totalScore" read (a fresh install writes 0) and shown with at
//             least five digits ("00000", "01200", "123456")
//   start     the game services: the initialisation-complete handler (it
//             only removes itself), Initialize (saved games off, automatic
//             sign-in, automatic loading), the stored total submitted at once
//             to leaderboardID; the player's best there shown in
//             bestScoreText; then Decorator
//   Decorator one of decorationBG, one of decorationPlatform and one of intros
//             at random; the track plays on `audios` when SF says music is on
//
// DeleteKeys removes the saved progress: "OpenLevel", "dimond",
// "unlockededCharacter", "selected", "boosters", "mainsettings",
// "changeController", every level record "levelInfo0" to "levelInfo23", and
// "totalScore". Nothing changes on screen; ResetProgress (the settings'
// confirmed reset) does the same and reloads the menu, whose creation writes
// the first-run values again.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace ct {

template <class T> class TypeBuilder;
class AudioClip;
class AudioSource;
class GameObject;
class Text;

class MainMenu : public Behaviour {
public:
    static constexpr int kLevelCount = 24;

    Ref<GameObject> levelPanel;
    Ref<GameObject> dimondBlock;
    Ref<GameObject> startBlock;
    Ref<AudioSource> audios;
    std::shared_ptr<AudioClip> buttonSound;
    Ref<Text> totalScoreText;
    std::vector<Ref<GameObject>> decorationBG;
    std::vector<Ref<GameObject>> decorationPlatform;
    std::vector<std::shared_ptr<AudioClip>> intros;
    /// The high-score leaderboard's identifier at the game services (an account setting).
    std::string leaderboardID = "crystal_trail_total_score";
    /// Shows the player's best on that leaderboard (optional).
    Ref<Text> bestScoreText;

    /// The score label's text: at least five digits, leading zeros.
    static std::string FormatScore(long long score);

    void OnCreate() override;
    void OnStart() override;
    void OnRemove() override;

    void Decorator();
    void OpenLevelPanel();
    void CloseLevelPanel();
    void DeleteKeys();
    void ResetProgress();
    void PlaySound(std::shared_ptr<AudioClip> ac);

    static void Reflect(TypeBuilder<MainMenu>& t);

private:
    void ShowBest();
    int initHandler_ = 0;
};

} // namespace ct
