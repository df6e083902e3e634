// The level panel: which buttons open, the info panel's texts, and starting a level.
#include <gtest/gtest.h>

#include "MenuRun.h"
#include "level/SaveKeys.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"

namespace ct::test {
namespace {

// Checks the level panel against stored progress and level records, with two tables and a few
// single tests. The values go into the store before Open(); the tests then read button states from
// the LevelSelect fields or click through to the info panel and read its texts. Starting a level
// raises an overlay first and changes the scene about a second later, so those tests step the time
// and look at the scene's name. Indexes count from 0, card names and the level text from 1.
struct OpenCase {
    const char* name;
    const char* stored;  // null: absent; else written as an int when it parses, as text otherwise
    int unlocked;        // buttons 0 .. unlocked-1 open
    bool rate;
};

class LevelPanel : public ::testing::TestWithParam<OpenCase> {};

TEST_P(LevelPanel, OpensEveryLevelUpToTheStoredOne)
{
    const OpenCase& c = GetParam();
    MenuRun game("en");
    int value = 0;
    // ParseInt decides how the value is stored, so "-3" goes in as a number and "lots" as text.
    if (c.stored && SaveKeys::ParseInt(c.stored, value)) game.store().WriteInt(SaveKeys::kOpenLevel, value);
    else if (c.stored) game.store().WriteText(SaveKeys::kOpenLevel, c.stored);
    ASSERT_TRUE(game.Open());
    LevelSelect& panel = game.levels();
    // Asserted first because the loops below index up to 23.
    ASSERT_EQ(panel.buttonsLevel.size(), 24u);
    for (int i = 0; i < 24; ++i) {
        // Each button shows either its lock or its number, never both.
        const bool open = i < c.unlocked;
        EXPECT_EQ(panel.buttonsLevel[size_t(i)]->interactable, open) << "button " << i;
        EXPECT_EQ(panel.lockPicture[size_t(i)]->activeSelf(), !open) << "lock " << i;
        EXPECT_EQ(panel.levelsNumbersText[size_t(i)]->activeSelf(), open) << "number " << i;
    }
    EXPECT_EQ(panel.rateAGame->activeSelf(), c.rate);
    // The level to play next wears the gold face (none once all are beyond reach).
    const int gold = c.stored && SaveKeys::ParseInt(c.stored, value) ? value : 0;
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(panel.buttonsLevel[size_t(i)]->gameObject().GetComponent<Image>()->sprite == panel.nextLevelSprite, i == gold)
            << "face " << i;
    // The stored value is never rewritten, whatever it holds; an absent one becomes 0.
    if (c.stored) EXPECT_EQ(game.store().ReadText(SaveKeys::kOpenLevel), c.stored);
    else EXPECT_EQ(game.store().ReadInt(SaveKeys::kOpenLevel), 0);
}

// A stored n opens n + 1 buttons: 4 opens five, 23 opens all 24, 40 is held to 24 and -3 opens
// none. Four and Five sit on either side of the point where the rating prompt appears.
INSTANTIATE_TEST_SUITE_P(Table, LevelPanel, ::testing::Values(
    OpenCase{"FreshInstall", nullptr, 1, false},
    OpenCase{"Zero", "0", 1, false},
    OpenCase{"Four", "4", 5, false},
    OpenCase{"Five", "5", 6, true},
    OpenCase{"Twenty", "20", 21, true},
    OpenCase{"Last", "23", 24, true},
    OpenCase{"BeyondTheLast", "40", 24, true},
    OpenCase{"Negative", "-3", 0, false},
    OpenCase{"NotANumber", "lots", 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The table above runs as Table/LevelPanel, so plain tests can use the same suite name beside it.
TEST(LevelPanel, FullUnlockOpensAllWithoutSaving)
{
    MenuRun game("en");
    ASSERT_TRUE(game.Open());
    game.Run("call Menu LevelSelect LevelFullUnlock");
    for (const auto& b : game.levels().buttonsLevel) EXPECT_TRUE(b->interactable);
    // Still the first-run 0: the unlock lives only in the panel's buttons.
    EXPECT_EQ(game.store().ReadInt(SaveKeys::kOpenLevel), 0);
}

// A record holds the best time in seconds and the score, parted by a semicolon. The reference is
// the target time, also in seconds, and the expected time text reads best/target.
struct InfoCase {
    const char* name;
    const char* record;  // null: never finished
    int reference;
    const char* time;
    const char* score;
};

class LevelInfo : public ::testing::TestWithParam<InfoCase> {};

TEST_P(LevelInfo, ShowsTheBestTimeTheTargetAndTheBestScore)
{
    const InfoCase& c = GetParam();
    MenuRun game("en");
    // Opens all the cards, so that Level5 takes the click.
    game.store().WriteInt(SaveKeys::kOpenLevel, 23);
    if (c.record) game.store().WriteText(SaveKeys::LevelInfo(4), c.record);
    ASSERT_TRUE(game.Open());
    // Set after Open(), when the panel exists, and before the click that fills in the info texts.
    game.levels().timeNeed[4] = c.reference;
    game.Click("StartBlock/Play");
    game.Click("LevelPanel/Card/Level5");
    ASSERT_TRUE(game.Shown("LevelPanel/LevelInfo"));
    EXPECT_EQ(game.TextAt("LevelPanel/LevelInfo/Card/Number"), "Level 5");
    EXPECT_EQ(game.TextAt("LevelPanel/LevelInfo/Card/Time"), c.time);
    EXPECT_EQ(game.TextAt("LevelPanel/LevelInfo/Card/Score"), c.score);
    EXPECT_EQ(game.levels().levelNumberLocal, 4);
}

// 75 seconds read 1:15. Minutes do not turn into hours, so 3605 = 60 * 60 + 5 reads 60:05. The
// score is shown as stored text, which keeps the zeros of 007. A record with a field missing is
// dropped whole: "75" alone shows 0:00 and not 1:15.
INSTANTIATE_TEST_SUITE_P(Table, LevelInfo, ::testing::Values(
    InfoCase{"Record", "75;1200", 120, "1:15/2:00", "1200"},
    InfoCase{"NeverFinished", nullptr, 95, "0:00/1:35", "0"},
    InfoCase{"AnHourAndMore", "3605;10", 60, "60:05/1:00", "10"},
    InfoCase{"ScoreAsStored", "59;007", 5, "0:59/0:05", "007"},
    InfoCase{"NotARecord", "fast;good", 120, "0:00/2:00", "0"},
    InfoCase{"OneField", "75", 120, "0:00/2:00", "0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelPanel, StartLoadsTheLevelShownLastBehindTheOverlay)
{
    MenuRun game("en");
    game.store().WriteInt(SaveKeys::kOpenLevel, 1);
    ASSERT_TRUE(game.Open());
    game.Click("StartBlock/Play");
    // Level2 is opened and closed first, so that Start has to follow the card shown last.
    game.Click("LevelPanel/Card/Level2");
    game.Click("LevelPanel/LevelInfo/Card/Close");
    EXPECT_FALSE(game.Shown("LevelPanel/LevelInfo"));
    game.Click("LevelPanel/Card/Level1");
    game.Click("LevelPanel/LevelInfo/Card/Start");
    EXPECT_TRUE(game.Find("MenuCanvas/TransitionON")->activeSelf());
    // 0.9 seconds is still the menu and 0.9 + 0.2 = 1.1 is the level, which pins the delay between
    // the two.
    game.Run("seconds 0.9");
    EXPECT_EQ(game.scene().name(), "MainMenu");
    game.Run("seconds 0.2");
    EXPECT_EQ(game.scene().name(), "Level_0");
}

TEST(LevelPanel, ALevelNotInThisBuildLiftsTheOverlayAgain)
{
    MenuRun game("en");
    game.store().WriteInt(SaveKeys::kOpenLevel, 23);
    ASSERT_TRUE(game.Open());
    Log::BeginCapture();
    // Every card of the panel has its level built, so the panel is pointed one past the last.
    game.Run("set Menu LevelSelect levelNumberLocal 24");
    game.Run("call Menu LevelSelect LevelStart");
    // Outlasts the start delay: by then the failed load must have taken the overlay away, or the
    // menu would stay covered.
    game.Run("seconds 1.2");
    EXPECT_EQ(game.scene().name(), "MainMenu");
    EXPECT_FALSE(game.Find("MenuCanvas/TransitionON")->activeSelf());
    EXPECT_TRUE(Log::CapturedContains("Level_24 is not part of this build"));
    Log::EndCapture();
}

TEST(LevelPanel, LockedButtonsTakeNoClicks)
{
    MenuRun game("en");
    ASSERT_TRUE(game.Open());
    game.Click("StartBlock/Play");
    // A fresh install opens only the first card, so the third is locked.
    game.Click("LevelPanel/Card/Level3");
    EXPECT_FALSE(game.Shown("LevelPanel/LevelInfo"));
}

} // namespace
} // namespace ct::test
