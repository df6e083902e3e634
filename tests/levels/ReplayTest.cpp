// The replay of a fresh save (tests/fixtures/replay/level0.txt): the menu, a watched
// video, the shop, the settings, Level_0 to the results and back to the menu.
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
#include "menus/MainMenu.h"
#include "platform/services/GameServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace ct::test {
namespace {

const std::string kReplay = std::string(CT_TEST_FIXTURE_DIR) + "/replay/level0.txt";

int DiamondsIn(Scene& scene) { return int(scene.FindComponents<DimondCollect>().size()); }

// The checks of the level at the results panel, before the review prompt is closed.
void CheckTheFinishedLevel(GameRun& game, int walletAtStart, int diamondsAtStart)
{
    ASSERT_EQ(game.scene().name(), "Level_0");
    GameManager& gm = *GameManager::GM;

    // The character bought in the shop is the one that played.
    EXPECT_EQ(gm.activePlayer->name, "Player1");
    // The level took the German chosen in the settings.
    EXPECT_EQ(game.Find("LevelManager/LevelCanvas/SafeArea/TopBar/Time/Caption")->GetComponent<Text>()->text, "ZEIT");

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
    // The results buttons asked for the store's review; its prompt is up.
    EXPECT_NE(game.scene().Find("ReviewPrompt"), nullptr);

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

    // The wallet: what the shop left, every diamond picked up, one per 50 points.
    const int picked = diamondsAtStart - DiamondsIn(game.scene());
    EXPECT_GE(picked, 10);
    EXPECT_EQ(game.store().ReadInt(SaveKeys::kDimond), walletAtStart + picked + score / 50);
    EXPECT_EQ(gm.dimondAmount, walletAtStart + picked + score / 50);
}

TEST(Replay, AFreshSaveFromTheMenuThroughTheShopAndSettingsToLevel0AndBack)
{
    GameRun game("en");
    ASSERT_TRUE(game.Start());
    ASSERT_EQ(game.scene().name(), "MainMenu");
    EXPECT_EQ(game.store().ReadInt(SaveKeys::kDimond), 50);  // the shop's first-run value

    std::ifstream in(kReplay);
    ASSERT_TRUE(in) << kReplay;
    int diamondsAtStart = -1, walletAtStart = -1;
    std::vector<std::string> texts;
    int line = 0;
    for (std::string command; std::getline(in, command);) {
        ++line;
        if (command.rfind("click ReviewPrompt", 0) == 0) CheckTheFinishedLevel(game, walletAtStart, diamondsAtStart);
        nlohmann::json answer = game.Run(command);
        ASSERT_TRUE(answer.is_null() || answer.value("ok", false)) << kReplay << ":" << line << ": " << command;
        if (answer.is_object() && answer.contains("value") && answer["value"].is_string()) texts.push_back(answer["value"]);
        if (diamondsAtStart < 0 && game.scene().name() == "Level_0") {
            diamondsAtStart = DiamondsIn(game.scene());
            walletAtStart = GameManager::GM->dimondAmount;
        }
    }
    // The menu: the watched video paid 20, character 1 cost 50, the labels went German at once.
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(texts[0], "70");
    EXPECT_EQ(texts[1], "20");
    EXPECT_EQ(texts[2], "Spielen");
    EXPECT_EQ(walletAtStart, 20);
    EXPECT_EQ(game.store().ReadText(SaveKeys::kUnlockededCharacter), "1,1,0,0");
    EXPECT_EQ(game.store().ReadInt(SaveKeys::kSelected), 1);
    EXPECT_EQ(game.store().ReadText(SaveKeys::kMainSettings), "1,1,3");

    // Back in the menu: the new total shown, level 2 open, the leaderboard handed the total.
    ASSERT_EQ(game.scene().name(), "MainMenu");
    const int total = game.store().ReadInt(SaveKeys::kTotalScore);
    EXPECT_EQ(texts[3], MainMenu::FormatScore(total));
    EXPECT_TRUE(game.Find("MenuCanvas/SafeArea/LevelPanel/Card/Level2")->GetComponent<Button>()->interactable);
    EXPECT_FALSE(game.Find("MenuCanvas/SafeArea/LevelPanel/Card/Level3")->GetComponent<Button>()->interactable);
    EXPECT_EQ(GameServices::Of(game.engine()).PlayerBest(MainMenu().leaderboardID), total);
}

} // namespace
} // namespace ct::test
