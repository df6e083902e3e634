// The menu by keyboard: every control reachable, every panel closable, as a new
// player with a keyboard (or a gamepad) finds it.
#include <gtest/gtest.h>

#include "MenuRun.h"
#include "level/SaveKeys.h"
#include "menus/MenuFocus.h"
#include "platform/ui/InputService.h"

namespace ct::test {
namespace {

// Walks the menu with key events, after a few clicks where a panel must be open first. The fixture
// opens the menu before each test, Key() sends a press and a release through the InputService, and
// Focused() names the button that MenuFocus holds. The tests compare those names, the panels shown
// and the stored settings.
class KeyboardMenu : public ::testing::Test {
protected:
    // googletest builds a new fixture for each test, so focus and opened panels do not carry over.
    MenuRun game{"en"};

    void SetUp() override
    {
        ASSERT_TRUE(game.Open());
        game.Run("seconds 1.1");  // the video button is ready
    }
    // Press and release each get a frame of their own, so the menu handles the one before the
    // other arrives.
    void Key(const std::string& name)
    {
        InputService* input = game.engine().Service<InputService>();
        input->Push(InputEvent::Key(InputEvent::Kind::KeyDown, name));
        game.Run("frames 1");
        input->Push(InputEvent::Key(InputEvent::Kind::KeyUp, name));
        game.Run("frames 1");
    }
    MenuFocus& focus() { return *game.Menu().GetComponent<MenuFocus>(); }
    // Gives an empty string when nothing has focus, so a test can compare names without a null
    // check. It is the object's own name and not its path.
    std::string Focused()
    {
        Button* b = focus().focused();
        return b ? b->gameObject().name : "";
    }
};

TEST_F(KeyboardMenu, ArrowsWalkTheStartScreenInReadingOrderAndReturnPressesTheFocusedButton)
{
    std::vector<std::string> seen;
    // Four buttons and five presses: the fifth shows that the walk wraps round to Video.
    for (int i = 0; i < 5; ++i) {
        Key("Right");
        seen.push_back(Focused());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Video", "Play", "Shop", "Settings", "Video"}));
    EXPECT_TRUE(game.Find("MenuCanvas/FocusFrame")->activeSelf());
    // From Video the first step back wraps to Settings, the second reaches Shop.
    Key("Left");
    Key("Left");
    EXPECT_EQ(Focused(), "Shop");
    Key("Return");
    EXPECT_TRUE(game.Shown("ShopPanel"));
    EXPECT_EQ(Focused(), "");  // a new panel starts without focus
    Key("Escape");
    EXPECT_FALSE(game.Shown("ShopPanel"));
}

TEST_F(KeyboardMenu, ReturnAloneGoesFromTheStartScreenIntoTheFirstLevel)
{
    // No arrow key comes first: without a focus, Return presses the main button of whatever is in
    // front, and the whole way to the level relies on this.
    Key("Return");  // Play
    EXPECT_TRUE(game.Shown("LevelPanel"));
    Key("Return");  // level 1
    EXPECT_TRUE(game.Shown("LevelPanel/LevelInfo"));
    Key("Return");  // Start
    game.Run("seconds 1.1");
    EXPECT_EQ(game.scene().name(), "Level_0");
}

TEST_F(KeyboardMenu, EscapeClosesEveryPanelFromTheFrontBack)
{
    game.Click("StartBlock/Settings");
    game.Click("SettingPanel/Card/Language");
    // The language list lies over the settings, so one Escape closes the list alone and the
    // settings stay.
    Key("Escape");
    EXPECT_FALSE(game.Shown("SettingPanel/Card/LanguagePanel"));
    EXPECT_TRUE(game.Shown("SettingPanel"));
    game.Click("SettingPanel/Card/Controls");
    Key("Escape");
    EXPECT_FALSE(game.Shown("ChangeControllerPanel"));
    game.Click("SettingPanel/Card/Reset");
    Key("Escape");  // keeps the progress
    EXPECT_FALSE(game.Shown("SettingPanel/ResetConfirm"));
    Key("Escape");
    EXPECT_FALSE(game.Shown("SettingPanel"));
    game.Click("StartBlock/Play");
    game.Click("LevelPanel/Card/Level1");
    Key("Escape");
    EXPECT_FALSE(game.Shown("LevelPanel/LevelInfo"));
    Key("Escape");
    EXPECT_FALSE(game.Shown("LevelPanel"));
    EXPECT_TRUE(game.Shown("StartBlock"));
    Key("Escape");  // nothing left to close
    EXPECT_TRUE(game.Shown("StartBlock"));
}

TEST_F(KeyboardMenu, EverySettingIsReachableByKeys)
{
    game.Click("StartBlock/Settings");
    std::vector<std::string> seen;
    for (int i = 0; i < 6; ++i) {
        Key("Down");
        seen.push_back(Focused());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Close", "Music", "Sound", "Language", "Controls", "Reset"}));
    // Four steps up from Reset: Controls, Language, Sound, Music.
    Key("Up");
    Key("Up");
    Key("Up");
    Key("Up");
    EXPECT_EQ(Focused(), "Music");
    // Presses the focused Music button, which turns the first settings field from 1 to 0.
    Key("Space");
    EXPECT_EQ(game.store().ReadText(SaveKeys::kMainSettings), "0,1,0");
    // The language list: the focus goes onto its buttons and Return picks one.
    game.Click("SettingPanel/Card/Language");
    Key("Down");
    Key("Down");
    // The third step lands on the button for language 1, so Return changes the last field from 0
    // to 1 and the title turns Russian at once.
    Key("Down");
    Key("Return");
    EXPECT_EQ(game.store().ReadText(SaveKeys::kMainSettings), "0,1,1");
    EXPECT_EQ(game.TextAt("SettingPanel/Card/LanguagePanel/Title"), "Язык");
}

TEST_F(KeyboardMenu, AVideoOverTheMenuTakesTheKeys)
{
    game.Click("DimondBlock/Video");
    game.Run("frames 2");
    // Stops here if no video is open, since the keys below would then act on the plain menu.
    ASSERT_NE(game.scene().Find("RewardedVideo"), nullptr);
    Key("Return");  // not the menu's Play behind the video
    EXPECT_FALSE(game.Shown("LevelPanel"));
    EXPECT_FALSE(game.Find("MenuCanvas/FocusFrame")->activeSelf());
    Key("Escape");  // skips the video
    game.Run("frames 3");
    EXPECT_EQ(game.scene().Find("RewardedVideo"), nullptr);
    // A skipped video pays nothing, so the first-run 50 is unchanged.
    EXPECT_EQ(game.store().ReadInt(SaveKeys::kDimond), 50);
}

} // namespace
} // namespace ct::test
