// The replay of Level_0 (tests/fixtures/replay/level0.txt): from the menu to the
// results panel, three crystals taken and the gate opened, and what the finish stored.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "GameRun.h"
#include "level/Finish.h"
#include "level/GameManager.h"
#include "level/PlayerHealth.h"
#include "level/SaveKeys.h"
#include "pickups/AncientGate.h"
#include "pickups/DimondCollect.h"
#include "platform/ui/CanvasGroup.h"
#include "presentation/ChangeAlphaDimond.h"

namespace ct::test {
namespace {

const std::string kReplay = std::string(CT_TEST_FIXTURE_DIR) + "/replay/level0.txt";

int DiamondsIn(Scene& scene) { return int(scene.FindComponents<DimondCollect>().size()); }

TEST(Replay, Level0FromTheMenuToTheResultsStoresTheRecordTheTotalTheUnlockAndTheWallet)
{
    GameRun game("en");
    ASSERT_TRUE(game.Start());
    ASSERT_EQ(game.scene().name(), "MainMenu");
    const int wallet = game.store().ReadInt(SaveKeys::kDimond);
    EXPECT_EQ(wallet, 50);  // the menu's first-run value

    std::ifstream in(kReplay);
    ASSERT_TRUE(in) << kReplay;
    int diamondsAtStart = -1;
    int line = 0;
    for (std::string command; std::getline(in, command);) {
        ++line;
        nlohmann::json answer = game.Run(command);
        ASSERT_TRUE(answer.is_null() || answer.value("ok", false)) << kReplay << ":" << line << ": " << command;
        if (diamondsAtStart < 0 && game.scene().name() == "Level_0") diamondsAtStart = DiamondsIn(game.scene());
    }
    ASSERT_EQ(game.scene().name(), "Level_0");
    GameManager& gm = *GameManager::GM;

    // The crystals were carried through the opened gate to the finish.
    EXPECT_EQ(gm.crystalAmount, 3);
    AncientGate* gate = game.scene().FindComponent<AncientGate>();
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE(gate->activated);
    Finish* finish = game.scene().FindComponent<Finish>();
    ASSERT_NE(finish, nullptr);
    EXPECT_TRUE(finish->finishPanel->activeInHierarchy());
    EXPECT_GT(finish->cadButtons->dimondCG->alpha, 0.9f);  // the payout is done, the buttons are up
    EXPECT_EQ(gm.activePlayer->GetComponent<PlayerHealth>()->currentHealth, 3);

    // First finish: the record is this run's time and final score.
    const std::string record = game.store().ReadText(SaveKeys::LevelInfo(0));
    std::vector<std::string> fields = SaveKeys::Split(record, ';');
    ASSERT_EQ(fields.size(), 2u) << record;
    int time = 0, score = 0;
    ASSERT_TRUE(SaveKeys::ParseInt(fields[0], time)) << record;
    ASSERT_TRUE(SaveKeys::ParseInt(fields[1], score)) << record;
    EXPECT_EQ(time, gm.startTime - gm.timeToEnd);
    EXPECT_GT(time, 10);
    EXPECT_LT(time, 60);  // well inside the 120 s budget
    EXPECT_EQ(score, gm.totalScore);
    EXPECT_GT(score, 500);  // most of the fruit and the time bonus

    EXPECT_EQ(game.store().ReadInt(SaveKeys::kTotalScore), score);
    EXPECT_EQ(game.store().ReadInt(SaveKeys::kOpenLevel), 1);

    // The wallet: what the menu gave, every diamond picked up, one per 50 points.
    const int picked = diamondsAtStart - DiamondsIn(game.scene());
    EXPECT_GE(picked, 10);
    EXPECT_EQ(game.store().ReadInt(SaveKeys::kDimond), wallet + picked + score / 50);
    EXPECT_EQ(gm.dimondAmount, wallet + picked + score / 50);
}

// Plays the replay after `idle` seconds in the menu; the record it stores.
std::string RecordAfterIdle(double idle) {
    GameRun game("en");
    if (!game.Start()) return {};
    // The clock runs on, frame by frame, as with a menu left open; an empty
    // scene keeps the wait short, and the menu comes back for the replay.
    if (idle > 0) {
        game.engine().NewEmptyScene();
        game.engine().AdvanceSeconds(float(idle));
        game.Run("load MainMenu");
    }
    std::ifstream in(kReplay);
    EXPECT_TRUE(in) << kReplay;
    for (std::string command; std::getline(in, command);) game.Run(command);
    return game.store().ReadText(SaveKeys::LevelInfo(0));
}

// The clock runs on across scenes: a menu left open for minutes must not
// change how the level plays.
TEST(Replay, Level0AfterTheMenuIdledForMinutesStoresTheSameRecord) {
    const std::string fresh = RecordAfterIdle(0);
    ASSERT_FALSE(fresh.empty());
    EXPECT_EQ(RecordAfterIdle(160), fresh);
}

} // namespace
} // namespace ct::test
