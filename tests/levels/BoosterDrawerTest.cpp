// The booster drawer of the real level canvas: its buttons, the keys and pad
// buttons bound to them, the key caps shown on the desktop and the stock
// labels, in Level_0.
#include <gtest/gtest.h>

#include <string>

#include "GameRun.h"
#include "level/GameManager.h"
#include "level/PlayerHealth.h"
#include "pickups/BonusManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/InputService.h"
#include "platform/ui/Text.h"
#include "player/MobileInput.h"
#include "player/PlayerMoovement.h"

namespace ct::test {
namespace {

// Plays the booster drawer through a complete headless game: a stock is written to the save, the
// level loaded, and key or pad events pushed into the input service. The results are read in three
// places that must agree: the labels on the canvas, the stored text and the state of the level's
// managers. Load has to come first in each test, because the objects and the static manager used
// by the helpers belong to the loaded level.
const std::string kDrawer = "LevelManager/LevelCanvas/SafeArea/Touch/BottomBar/Drawer/";

class BoosterDrawer : public ::testing::Test {
protected:
    // The stock is four counts in the order Life, Shield, Time, Speed; "3,0,12,1" means three Life
    // and no Shield. It is stored before the level loads so that the drawer starts from it.
    void Load(const std::string& stock) {
        game.Run("store set mainsettings 1,1,0");
        game.Run("store set boosters " + stock);
        game.Run("load Level_0");
        game.Run("seconds 1.5");
    }
    /// One press and release of a key or pad button, a frame each.
    void Tap(const std::string& key, bool pad = false) {
        InputService& input = *game.engine().Service<InputService>();
        // A frame runs before the release is pushed, so the game handles the press on its own and
        // never meets both events in one frame.
        input.Push(InputEvent::Key(InputEvent::Kind::KeyDown, key, pad));
        game.Run("frames 1");
        input.Push(InputEvent::Key(InputEvent::Kind::KeyUp, key, pad));
        game.Run("frames 1");
    }
    std::string Count(const std::string& booster) {
        // The booster must be the name of a button under the drawer, since the object found is
        // used without a check.
        return game.Find(kDrawer + booster + "/Count/Text")->GetComponent<Text>()->text;
    }
    // Reads the save and not the label, so the tests see that spending a booster is stored
    // straight away.
    std::string Stored() { return game.store().ReadText("boosters"); }
    BonusManager& bm() { return *GameManager::GM->BM; }

    // The framework builds a new fixture for each test, so each gets its own game and save file
    // and no spent stock carries over.
    GameRun game{"en"};
};

TEST_F(BoosterDrawer, ShowsTheStockAndTheKeysOnTheDesktop)
{
    Load("3,0,12,1");
    EXPECT_EQ(Count("Life"), "x3");
    EXPECT_EQ(Count("Shield"), "x0");
    EXPECT_EQ(Count("Time"), "x12");
    EXPECT_EQ(Count("Speed"), "x1");
    const char* boosters[] = {"Life", "Shield", "Time", "Speed"};
    for (int i = 0; i < 4; ++i) {
        GameObject* key = game.Find(kDrawer + boosters[i] + "/Key");
        ASSERT_NE(key, nullptr);
        EXPECT_TRUE(key->activeInHierarchy()) << boosters[i];
        EXPECT_EQ(game.Find(kDrawer + boosters[i] + "/Key/Text")->GetComponent<Text>()->text, std::to_string(i + 1));
    }
    // An empty stock greys its button out.
    EXPECT_FALSE(game.Find(kDrawer + "Shield")->GetComponent<Button>()->interactable);
    EXPECT_TRUE(game.Find(kDrawer + "Life")->GetComponent<Button>()->interactable);
}

TEST_F(BoosterDrawer, NumberKeysUseAndSpendEachBooster)
{
    Load("2,2,2,2");
    PlayerHealth& health = *GameManager::GM->activePlayer->GetComponent<PlayerHealth>();
    Tap("1");  // full health: nothing
    EXPECT_EQ(Stored(), "2,2,2,2");
    Tap("2");
    EXPECT_TRUE(health.shield);
    EXPECT_EQ(Stored(), "2,1,2,2");
    // Taken just before the key press, so the check measures the 30 added by this one booster.
    const int budget = GameManager::GM->startTime;
    Tap("3");
    EXPECT_EQ(GameManager::GM->startTime, budget + 30);
    EXPECT_EQ(Stored(), "2,1,1,2");
    Tap("4");
    EXPECT_TRUE(bm().isSpeedBoost);
    EXPECT_EQ(Stored(), "2,1,1,1");
    EXPECT_EQ(Count("Speed"), "x1");
    // Lowered directly to make room for healing: the key that did nothing at full health now
    // restores one point and spends one Life.
    health.currentHealth = 2;
    Tap("1");
    EXPECT_EQ(health.currentHealth, 3);
    EXPECT_EQ(Stored(), "1,1,1,1");
}

TEST_F(BoosterDrawer, StaysInSightWhenTheTouchPanelStepsAsideForTheKeyboard)
{
    Load("1,1,1,1");
    Tap("B");
    GameObject& touch = *game.Find("LevelManager/LevelCanvas/SafeArea/Touch");
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(touch), 0) << "keys play: the touch buttons fade out";
    // The drawer lies under the Touch object by its path, so its opacity must not be taken from
    // the faded parent.
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(*game.Find(kDrawer + "Shield/Key")), 1) << "the open drawer and its keys stay";
    EXPECT_TRUE(touch.GetComponent<MobileInput>()->openBooster);
}

TEST_F(BoosterDrawer, PadButtonsOpenTheDrawerAndUseTheBoosters)
{
    Load("1,1,1,1");
    MobileInput& touch = *game.Find("LevelManager/LevelCanvas/SafeArea/Touch")->GetComponent<MobileInput>();
    Tap("North", true);
    EXPECT_TRUE(touch.openBooster);
    Tap("RightShoulder", true);
    Tap("West", true);
    Tap("East", true);
    // Life keeps its 1 because none of the buttons pressed uses it; the other three kinds drop to
    // 0.
    EXPECT_EQ(Stored(), "1,0,0,0");
    EXPECT_TRUE(bm().isShield);
    EXPECT_TRUE(bm().isSpeedBoost);
    // The last of a kind is gone: its button takes no more presses.
    Tap("RightShoulder", true);
    // The stock must stay at 0 after another press and not go below it.
    EXPECT_EQ(Stored(), "1,0,0,0");
}

} // namespace
} // namespace ct::test
