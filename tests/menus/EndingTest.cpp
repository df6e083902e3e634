// The scene after the last level: thanks, the total score, back to the menu.
#include <gtest/gtest.h>

#include "MenuRun.h"
#include "level/SaveKeys.h"

namespace ct::test {
namespace {

// Loads the ending scene directly by its index, once per language, and checks its texts and the
// way back to the menu. Each case has its own MenuRun; the third field of the stored settings
// picks the language, and the total is stored before the scene that shows it is loaded.
TEST(Ending, TheSceneAfterTheLastLevelThanksShowsTheTotalAndReturnsToTheMenu)
{
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"1,1,0", "Thank you for playing!", "Main menu"}, {"1,1,3", "Danke fürs Spielen!", "Hauptmenü"},
        {"0,1,1", "Спасибо за игру!", "Главное меню"}};
    for (const auto& [settings, thanks, button] : cases) {
        MenuRun game("en");
        game.store().WriteText(SaveKeys::kMainSettings, settings);
        game.store().WriteInt(SaveKeys::kTotalScore, 1200);
        ASSERT_TRUE(game.Open());
        game.engine().LoadScene(24);  // what the finish of level index 23 loads
        game.Run("frames 2");
        ASSERT_EQ(game.scene().name(), "Ending");
        EXPECT_EQ(game.Find("EndingCanvas/SafeArea/Card/Thanks")->GetComponent<Text>()->text, thanks);
        EXPECT_EQ(game.Find("EndingCanvas/SafeArea/Card/Menu/Label")->GetComponent<Text>()->text, button);
        // Padded to five digits, so 1200 reads 01200.
        EXPECT_EQ(game.Find("EndingCanvas/SafeArea/Card/TotalValue")->GetComponent<Text>()->text, "01200");
        game.Run("click EndingCanvas/SafeArea/Card/Menu");
        EXPECT_TRUE(game.Find("EndingCanvas/TransitionON")->activeSelf());
        // The overlay is up at once, but the menu is expected only after this wait.
        game.Run("seconds 1.1");
        EXPECT_EQ(game.scene().name(), "MainMenu") << settings;
    }
}

} // namespace
} // namespace ct::test
