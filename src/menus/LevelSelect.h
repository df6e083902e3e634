#pragma once
// LevelSelect: the menu's level panel. On start it reads "OpenLevel" (a fresh
// install writes openLevel, 0 unless the scene sets another) and unlocks
// every button from level index 0 up to that one: lock hidden, number shown,
// button interactive. From level index 5 on (openLevel above 4) it shows
// rateAGame.
//
// A level button calls OpenLevelInfoPanel with its index: the info panel
// shows the level's number (row 2 of the menu's script phrases, then the
// number), its best time and reference time ("1:15/2:00", or "0:00/2:00"
// before a first finish) and best score ("0" before one). LevelStart covers
// the panel with transitionON and one second later (scaled) loads
// "Level_" + the level last shown.
//
// An "OpenLevel" beyond the last level opens every level; one below 0
// opens none. With nextLevelSprite set, the highest open level's button wears
// it and the others levelSprite. A record that is not "T;S" is logged and shown as none.
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace ct {

template <class T> class TypeBuilder;
class Button;
class GameObject;
class Sprite;
class Text;

class LevelSelect : public Behaviour {
public:
    static constexpr int kLevelCount = 24;

    Ref<GameObject> transitionON;
    std::vector<Ref<GameObject>> levelsNumbersText;
    std::vector<Ref<GameObject>> lockPicture;
    std::vector<Ref<Button>> buttonsLevel;
    int levelNumberLocal = 0;
    int openLevel = 0;
    Ref<GameObject> levelInfoPanel;
    Ref<Text> levelNumberInfo;
    Ref<Text> timeInfo;
    Ref<Text> bestScoreInfo;
    std::vector<int> timeNeed = std::vector<int>(kLevelCount, 0);
    Ref<GameObject> rateAGame;
    /// Optional: the face of the open level not finished yet (the highest
    /// open one) and of the others, so the player sees where to go on.
    std::shared_ptr<Sprite> nextLevelSprite;
    std::shared_ptr<Sprite> levelSprite;

    /// "m:ss" of whole seconds (minutes without leading zeros).
    static std::string MinutesSeconds(int seconds);

    void OnStart() override;
    void LevelUnlock();
    void LevelFullUnlock();
    void OpenLevelInfoPanel(int levelNumber);
    void WriteInfoAboutLevel(int levelNumber);
    /// Rewrites the info panel in the current language while it is shown.
    void RefreshInfo();
    void CloseLevelInfoPanel();
    void LevelStart();
    void LoadLevel();

    static void Reflect(TypeBuilder<LevelSelect>& t);
};

} // namespace ct
