#pragma once
// Finish: the end of a level's course. Its object's BoxCollider2D is a
// trigger; when the character ("Player") enters it the level ends.
//
// At once: the trigger switches itself off, the countdown stops (all routines
// of GM), the character halts (velocity 0, animator "speed" 0, movement
// disabled), finishSound plays, the top and bottom bars slide to v2UPUI and
// v2DownUI, the results panel fades in with this run's score, time used
// (GM.startTime - GM.timeToEnd) and wallet and the level's best result, and
// the next level opens ("OpenLevel" becomes nextLevelNumber when it was
// lower; "Save: n" in the log).
//
// `delay` seconds later, all in one go: the seconds left become score through
// GM.AddScore (fruit sound; doubled while the doubler runs, the popup shows
// the undoubled number), every 50 points of the final score become a diamond
// (GM.AddDimond), the wallet is stored, the level record "levelInfo" + n
// (n = nextLevelNumber - 1, "T;S": fewest seconds used, best score) and the
// saved "totalScore" (the sum of the levels' best scores) are rewritten, the
// results buttons fade in and the store review is requested.
//
// The results buttons call GoNextLevel ("Level_" + nextLevelNumber, or the
// scene at build index 24 after the last level) and GoToMenu ("MainMenu");
// both play the button sound of `bf` (whatever the sound setting), show the
// exit overlay and load loadLevelDelay seconds later. All delays are scaled
// game time.
//
// Scene data: every reference below; nextLevelNumber = this level's index + 1.
// upUi, downUi and the three popups carry a ChangeRectTransform; the popups
// also a ChangeAlphaDimond. A slide or fade is a routine of its component and
// ends when its object is hidden, so those objects must be shown (at alpha 0
// where they should not be seen yet) by the time they are asked to move.
//
// A stored record that is not two decimals joined by ";" is reported in the
// log; the results then show this run as the best, and neither the record nor
// "totalScore" is touched (the old best is unknown, so nothing can be added
// or compared).
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace ct {

template <class T> class TypeBuilder;
class AudioClip;
class ButtonFunction;
class ChangeAlphaDimond;
class Collider2D;
class GameManager;
class Text;

class Finish : public Behaviour {
public:
    /// The build index loaded after the last level.
    static constexpr int kAfterLastLevel = 24;
    /// Score per bonus diamond.
    static constexpr int kScorePerDimond = 50;

    /// The exit overlay shown before the next scene loads.
    Ref<GameObject> transitonOn;
    /// Seconds from a results button press to the scene load.
    float loadLevelDelay = 1;
    /// The index of the level after this one (this level's index + 1).
    int nextLevelNumber = 2;
    Ref<GameObject> finishPanel;
    Ref<ChangeAlphaDimond> alphaFinishPanel;
    /// Anchored positions the top and bottom bars slide to.
    Vector2 v2UPUI;
    Vector2 v2DownUI;
    Ref<GameObject> upUi;
    Ref<GameObject> downUi;
    /// Results labels.
    Ref<Text> totalScore;
    Ref<Text> totalTime;
    Ref<Text> totalDimond;
    Ref<Text> bestLevelScore;
    Ref<Text> bestTimeLevel;
    /// Seconds from the finish to the bonus payout.
    float delay = 4;
    /// Anchored positions the three popups slide to.
    Vector2 v2ScoreBonus;
    Vector2 v2DimondBonus;
    Vector2 v2TotalBonus;
    Ref<GameObject> scoreBonusObj;
    Ref<GameObject> dimondBonusObj;
    Ref<GameObject> totalBonusObj;
    Ref<Text> bonusScore;
    Ref<Text> bonusDimond;
    Ref<Text> bonusTotal;
    /// Fader of the results buttons.
    Ref<ChangeAlphaDimond> cadButtons;
    std::shared_ptr<AudioClip> finishSound;
    /// "OpenLevel" as read on start.
    int openLevel = 0;
    /// When true the trigger ignores the character.
    bool endLevel = false;
    /// The level's buttons: their audio source and button sound.
    Ref<ButtonFunction> bf;
    /// The stored record split into time and score, when there was one.
    std::vector<std::string> info;
    /// True when the level had no record before this finish.
    bool showTotalfirst = false;

    void OnStart() override;
    void OnTriggerEnter(Collider2D& other) override;

    /// Ends the level and shows the results.
    void EndLevel();
    /// Reads the level record into the best-result labels.
    void GetBestResult();
    /// The payout, `delay` seconds after the finish.
    void DelayBetweenBonus();
    /// The seconds left become score; then BonusDimond.
    void BonusScore(int endTime);
    /// Every 50 points become a diamond, the wallet is stored; then BonusTotalScore.
    void BonusDimond(int dimond);
    /// The level record and the total score; then ShowButtons.
    void BonusTotalScore();
    /// Fades the results buttons in (they take taps once faded in) and asks
    /// for the store review.
    void ShowButtons();
    void GoNextLevel();
    void LoadNewLevel();
    void GoToMenu();
    void LoadMenu();

    static void Reflect(TypeBuilder<Finish>& t);

private:
    /// GM, or null with a message naming `operation`.
    GameManager* Manager(const char* operation) const;
    /// `info` as time and score; false unless it is two decimals.
    bool ParseRecord(int& bestTime, int& bestScore) const;
    std::string RecordKey() const;
    int TimeUsed() const;
    /// Starts the slide of `object`'s ChangeRectTransform towards `target`.
    static void Slide(const Ref<GameObject>& object, Vector2 target);
    /// Slides a popup to `target` and flashes it.
    static void Popup(const Ref<GameObject>& object, Vector2 target);
    void Leave();
    /// Makes the results buttons interactable once their fade-in is done.
    Routine ButtonsWhenShown();

    /// The stored record could not be read; leave it and "totalScore" alone.
    bool badRecord_ = false;
};

} // namespace ct
