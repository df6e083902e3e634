// The provisional menu: the first-run saved values, what it leaves alone, and its Play button.
#include <gtest/gtest.h>

#include "GameRun.h"
#include "level/SaveKeys.h"
#include "menus/ProvisionalMenu.h"
#include "platform/ui/Text.h"

namespace ct::test {
namespace {

// Starts the game on different saves and looks at what the menu writes, keeps and shows. On an
// empty store it fills in the starting values, with the language taken from the device; on an
// existing one it adds only the missing keys. The remaining tests press Play and follow the load
// into Level_0. Anything a returning player should have is written to the store before Start,
// since the filling in happens during it.
TEST(ProvisionalMenu, AFirstRunWritesEveryValueALevelReads)
{
    GameRun game("en");
    ASSERT_TRUE(game.Start());
    Store& s = game.store();
    EXPECT_EQ(s.ReadInt(SaveKeys::kTotalScore), 0);
    // Where the expected value is 0, Has is asked too, so that the key must really have been
    // written and not just read as zero.
    EXPECT_TRUE(s.Has(SaveKeys::kTotalScore));
    EXPECT_EQ(s.ReadInt(SaveKeys::kDimond), 50);
    EXPECT_EQ(s.ReadText(SaveKeys::kUnlockededCharacter), "1,0,0,0");
    EXPECT_TRUE(s.Has(SaveKeys::kSelected));
    EXPECT_EQ(s.ReadInt(SaveKeys::kSelected), 0);
    EXPECT_EQ(s.ReadText(SaveKeys::kBoosters), "5,5,5,5");
    EXPECT_EQ(s.ReadText(SaveKeys::kMainSettings), "1,1,0");
    EXPECT_TRUE(s.Has(SaveKeys::kOpenLevel));
    EXPECT_EQ(s.ReadInt(SaveKeys::kOpenLevel), 0);
    // Nothing is played yet, so no record and no layout.
    EXPECT_FALSE(s.Has(SaveKeys::LevelInfo(0)));
    EXPECT_FALSE(s.Has(SaveKeys::kChangeController));
}

TEST(ProvisionalMenu, TheLanguageOfAFreshInstallComesFromTheDevice)
{
    // The last number is the language id: en, ru, fr and de give 0 to 3, and a language the game
    // does not speak, such as pt or ja, gives 0.
    const std::pair<const char*, const char*> cases[] = {
        {"en", "1,1,0"}, {"ru", "1,1,1"}, {"fr", "1,1,2"}, {"de", "1,1,3"}, {"pt", "1,1,0"}, {"ja", "1,1,0"}};
    for (const auto& [language, settings] : cases) {
        // A new game for each language, as settings left by the one before would count as a
        // returning player's.
        GameRun game(language);
        ASSERT_TRUE(game.Start()) << language;
        EXPECT_EQ(game.store().ReadText(SaveKeys::kMainSettings), settings) << language;
    }
    EXPECT_EQ(ProvisionalMenu::LanguageIdFor(""), 0);
}

TEST(ProvisionalMenu, AReturningPlayerKeepsWhatIsSaved)
{
    // Device and save disagree on purpose: the device is Russian and the saved id 2 is French, so
    // "Jouer" on the button shows that the save wins.
    GameRun game("ru");
    game.store().WriteInt(SaveKeys::kDimond, 7);
    game.store().WriteInt(SaveKeys::kTotalScore, 1245);
    game.store().WriteInt(SaveKeys::kOpenLevel, 5);
    game.store().WriteText(SaveKeys::kMainSettings, "0,1,2");
    game.store().WriteText(SaveKeys::kBoosters, "1,0,3,2");
    ASSERT_TRUE(game.Start());
    EXPECT_EQ(game.store().ReadInt(SaveKeys::kDimond), 7);
    EXPECT_EQ(game.store().ReadInt(SaveKeys::kTotalScore), 1245);
    EXPECT_EQ(game.store().ReadInt(SaveKeys::kOpenLevel), 5);
    EXPECT_EQ(game.store().ReadText(SaveKeys::kMainSettings), "0,1,2");  // not the device's Russian
    EXPECT_EQ(game.store().ReadText(SaveKeys::kBoosters), "1,0,3,2");
    // The keys that were missing are filled in beside them.
    EXPECT_EQ(game.store().ReadText(SaveKeys::kUnlockededCharacter), "1,0,0,0");
    // The menu reads in the saved language and shows the saved total.
    GameObject* label = game.Find("MenuCanvas/Play/Label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<Text>()->text, "Jouer");
    GameObject* total = game.Find("MenuCanvas/TotalScore/Value");
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->GetComponent<Text>()->text, "1245");
}

TEST(ProvisionalMenu, MalformedSettingsAreLeftForTheSettingsToMendAndTheMenuStillWorks)
{
    GameRun game("de");
    // Wrong in two ways: semicolons stand where commas belong, and 9 is no language id. The text
    // must stay as it is in the store.
    game.store().WriteText(SaveKeys::kMainSettings, "1;1;9");
    ASSERT_TRUE(game.Start());
    EXPECT_EQ(game.store().ReadText(SaveKeys::kMainSettings), "1;1;9");
    GameObject* label = game.Find("MenuCanvas/Play/Label");
    ASSERT_NE(label, nullptr);
    // Unreadable settings fall back to language 0, not to the device's German, which would be
    // "Spielen".
    EXPECT_EQ(label->GetComponent<Text>()->text, "Play");  // language 0
    game.Run("click MenuCanvas/Play");
    // The click only asks for the level; the scene changes at the end of a frame, so frames must
    // pass before the name is checked.
    game.Run("frames 2");
    EXPECT_EQ(game.scene().name(), "Level_0");
}

TEST(ProvisionalMenu, PlayStartsTheFirstLevel)
{
    GameRun game("en");
    ASSERT_TRUE(game.Start());
    game.Run("click MenuCanvas/Play");
    EXPECT_EQ(game.scene().name(), "MainMenu");  // the load happens at the end of a frame
    game.Run("frames 1");
    EXPECT_EQ(game.scene().name(), "Level_0");
    // The scene's build index is the level number itself, so Level_0 has index 0.
    EXPECT_EQ(game.scene().buildIndex(), 0);
}

} // namespace
} // namespace ct::test
