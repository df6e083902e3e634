// Every level played by its replay from the level panel to its results, and all of
// them in a row from a fresh save to the ending.
//
// A level's replay is tests/fixtures/replay/levels/Level_<n>.play: console commands
// from the frame the level has loaded to the moment its results buttons are up.
// Each must take the three crystals, open the gate and reach the finish in time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameRun.h"
#include "level/Finish.h"
#include "level/GameManager.h"
#include "level/SaveKeys.h"
#include "pickups/AncientGate.h"
#include "platform/ui/CanvasGroup.h"
#include "presentation/ChangeAlphaDimond.h"

namespace ct::test {
namespace {

constexpr int kLevels = 24;
const std::string kPlays = std::string(CT_TEST_FIXTURE_DIR) + "/replay/levels";

std::string PlayFile(int n) { return kPlays + "/Level_" + std::to_string(n) + ".play"; }

std::vector<int> LevelsWithReplays()
{
    std::vector<int> levels;
    for (int n = 0; n < kLevels; ++n)
        if (std::filesystem::exists(PlayFile(n))) levels.push_back(n);
    return levels;
}

// Frames until the active scene is `name`, at most `seconds` of them.
bool WaitForScene(GameRun& game, const std::string& name, float seconds = 5)
{
    for (int frame = 0; frame < int(seconds * 60) && game.scene().name() != name; ++frame) game.engine().Advance(1);
    EXPECT_EQ(game.scene().name(), name);
    return game.scene().name() == name;
}

// The level panel's button of level n, then its Start.
void StartFromTheLevelPanel(GameRun& game, int n)
{
    // The menu takes its first second to come up.
    game.Run("seconds 1.2");
    game.Run("click MenuCanvas/SafeArea/StartBlock/Play");
    game.Run("frames 2");
    game.Run("click MenuCanvas/SafeArea/LevelPanel/Card/Level" + std::to_string(n + 1));
    game.Run("frames 2");
    game.Run("click MenuCanvas/SafeArea/LevelPanel/LevelInfo/Card/Start");
}

bool Play(GameRun& game, int n)
{
    ::testing::AssertionResult played = game.PlayFile(PlayFile(n));
    EXPECT_TRUE(played);
    return bool(played);
}

struct Record {
    int time = 0, score = 0;
};

// What a finished level shows and stored; its record.
Record CheckFinished(GameRun& game, int n)
{
    const std::string level = "Level_" + std::to_string(n);
    EXPECT_EQ(game.scene().name(), level);
    GameManager* gm = GameManager::GM;
    if (!gm) {
        ADD_FAILURE() << level << ": no level manager";
        return {};
    }
    EXPECT_EQ(gm->crystalAmount, 3) << level;
    for (AncientGate* gate : game.scene().FindComponents<AncientGate>()) EXPECT_TRUE(gate->activated) << level;
    Finish* finish = game.scene().FindComponent<Finish>();
    EXPECT_NE(finish, nullptr) << level;
    if (finish) {
        EXPECT_TRUE(finish->finishPanel->activeInHierarchy()) << level << ": the results panel is not up";
        EXPECT_GT(finish->cadButtons->dimondCG->alpha, 0.9f) << level << ": the results buttons are not up";
    }

    Record r;
    const std::string text = game.store().ReadText(SaveKeys::LevelInfo(n));
    std::vector<std::string> fields = SaveKeys::Split(text, ';');
    EXPECT_EQ(fields.size(), 2u) << level << " record " << text;
    if (fields.size() == 2) {
        EXPECT_TRUE(SaveKeys::ParseInt(fields[0], r.time)) << text;
        EXPECT_TRUE(SaveKeys::ParseInt(fields[1], r.score)) << text;
    }
    EXPECT_EQ(r.time, gm->startTime - gm->timeToEnd) << level;
    EXPECT_GT(gm->timeToEnd, 0) << level << ": finished with no time left";
    EXPECT_EQ(r.score, gm->totalScore) << level;
    EXPECT_GE(game.store().ReadInt(SaveKeys::kOpenLevel), n + 1) << level;
    return r;
}

// The results' Next, past the review prompt when it is up.
void ClickNext(GameRun& game)
{
    if (GameObject* prompt = game.scene().Find("ReviewPrompt"); prompt && prompt->activeInHierarchy()) {
        game.Run("click ReviewPrompt/Card/NotNow");
        game.Run("frames 2");
    }
    game.Run("click LevelManager/LevelCanvas/SafeArea/Results/Buttons/Next");
}

class LevelReplay : public ::testing::TestWithParam<int> {};

TEST_P(LevelReplay, FromTheLevelPanelToTheResultsWithTheCrystalsAndTheGate)
{
    const int n = GetParam();
    GameRun game("en");
    ASSERT_TRUE(game.Start());
    ASSERT_EQ(game.scene().name(), "MainMenu");
    if (n > 0) {
        // As a player who has opened it: the menu reads the open level when it starts.
        game.store().WriteInt(SaveKeys::kOpenLevel, n);
        game.Run("load MainMenu");
    }
    StartFromTheLevelPanel(game, n);
    ASSERT_TRUE(WaitForScene(game, "Level_" + std::to_string(n)));
    ASSERT_TRUE(Play(game, n));
    const Record r = CheckFinished(game, n);
    EXPECT_EQ(game.store().ReadInt(SaveKeys::kOpenLevel), n + 1);
    EXPECT_EQ(game.store().ReadInt(SaveKeys::kTotalScore), r.score);
    if (n == kLevels - 1) {
        // The last level's Next leads out of the levels, to the ending.
        ClickNext(game);
        WaitForScene(game, "Ending");
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelReplay, ::testing::ValuesIn(LevelsWithReplays()),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level_" + std::to_string(info.param); });

TEST(LevelChain, AFreshSavePlaysTheLevelsInOrderAndTheTotalIsTheSumOfTheRecords)
{
    // The levels from 0 that have replays, in a row; with all of them the last finish leads to the ending.
    int levels = 0;
    while (levels < kLevels && std::filesystem::exists(PlayFile(levels))) ++levels;
    ASSERT_GT(levels, 0);

    GameRun game("en");
    ASSERT_TRUE(game.Start());
    StartFromTheLevelPanel(game, 0);
    int sum = 0;
    for (int n = 0; n < levels; ++n) {
        ASSERT_TRUE(WaitForScene(game, "Level_" + std::to_string(n)));
        ASSERT_TRUE(Play(game, n));
        sum += CheckFinished(game, n).score;
        ClickNext(game);
        if (HasFailure()) return;
    }
    EXPECT_EQ(game.store().ReadInt(SaveKeys::kTotalScore), sum);
    if (levels == kLevels) WaitForScene(game, "Ending");
}

} // namespace
} // namespace ct::test
