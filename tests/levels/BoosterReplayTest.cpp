// The power-up replay of Level_0 (tests/fixtures/replay/boosters.txt): the bonus
// box over the start and the time apple above it, then boosters from the drawer,
// and what is stored of the stock afterwards.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "GameRun.h"
#include "level/GameManager.h"
#include "level/PlayerHealth.h"
#include "level/SaveKeys.h"
#include "pickups/Bonus.h"
#include "pickups/BonusBox.h"
#include "pickups/BonusManager.h"
#include "platform/ui/Text.h"
#include "player/PlayerMoovement.h"

namespace ct::test {
namespace {

const std::string kReplay = std::string(CT_TEST_FIXTURE_DIR) + "/replay/boosters.txt";

int Fruits(Scene& scene) {
    int n = 0;
    for (Bonus* b : scene.FindComponents<Bonus>()) n += !b->gameObject().destroyed();
    return n;
}

TEST(BoosterReplay, Level0BoxAppleAndDrawerBoostersSpendTheStoredStock)
{
    GameRun game("en");
    int fruitsAtStart = -1, boxesAtStart = -1, budget = 0;
    ASSERT_TRUE(game.PlayFile(kReplay, [&](const std::string&, const nlohmann::json&) {
        if (fruitsAtStart < 0 && game.engine().activeScene() && game.scene().name() == "Level_0") {
            fruitsAtStart = Fruits(game.scene());
            boxesAtStart = int(game.scene().FindComponents<BonusBox>().size());
            budget = GameManager::GM->startTime;
        }
    }));
    ASSERT_EQ(game.scene().name(), "Level_0");
    GameManager& gm = *GameManager::GM;
    BonusManager& bm = *gm.BM;

    // The box broke (it is gone) and both the apple and the box's fruit were taken.
    EXPECT_EQ(boxesAtStart, 1);
    EXPECT_TRUE(game.scene().FindComponents<BonusBox>().empty() ||
                game.scene().FindComponents<BonusBox>()[0]->gameObject().destroyed());
    EXPECT_EQ(Fruits(game.scene()), fruitsAtStart - 1) << "the apple and the released fruit are gone";
    EXPECT_GE(gm.startTime, budget + 30);

    // The drawer: health at full health spends nothing; shield and speed spend one each.
    EXPECT_EQ(game.store().ReadText(SaveKeys::kBoosters), "2,0,1,0");
    EXPECT_TRUE(bm.isShield);
    EXPECT_TRUE(gm.activePlayer->GetComponent<PlayerHealth>()->shield);
    EXPECT_TRUE(bm.isSpeedBoost);
    EXPECT_GT(gm.activePlayer->GetComponent<PlayerMoovement>()->runSpeed, 7);
    GameObject* label = game.Find("LevelManager/LevelCanvas/SafeArea/Touch/BottomBar/Drawer/Shield/Count/Text");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<Text>()->text, "x0");
}

} // namespace
} // namespace ct::test
