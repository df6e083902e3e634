// The gallery replay (tests/fixtures/replay/enemygallery.txt): one stomp at least on
// every ground kind and the plant, and the character lives through the shooters and
// the flyers to the finish.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "GameRun.h"
#include "enemies/EnemyHP.h"
#include "level/Finish.h"
#include "level/GameManager.h"
#include "level/PlayerHealth.h"

namespace ct::test {
namespace {

const std::string kReplay = std::string(CT_TEST_FIXTURE_DIR) + "/replay/enemygallery.txt";

TEST(EnemyGalleryReplay, StompsEveryGroundKindAndLivesThroughTheShooters) {
    GameRun game("en");
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.PlayFile(kReplay));
    ASSERT_EQ(game.scene().name(), "EnemyGallery") << "the character did not die (a death reloads)";

    // Each ground kind took a stomp: fewer hit points, or killed and gone.
    struct Kind { const char* path; int hitPoints; };
    int killed = 0;
    for (Kind k : {Kind{"Pig 1", 2}, Kind{"Snail 1", 2}, Kind{"Rhino 1", 2}, Kind{"Turtle 1", 1}, Kind{"Trunk 1", 2}}) {
        GameObject* o = game.scene().Find(k.path);
        if (!o) {
            ++killed;
            continue;
        }
        EnemyHP* hp = o->GetComponent<EnemyHP>();
        ASSERT_NE(hp, nullptr) << k.path;
        EXPECT_LT(hp->CurrentHitPoint(), k.hitPoints) << k.path << " was never stomped";
        killed += hp->CurrentHitPoint() <= 0;
    }
    EXPECT_GE(killed, 2) << "the rhino and the turtle are stomped out";
    EXPECT_GE(GameManager::GM->totalScore, 5 * killed) << "each kill scored";

    PlayerHealth* health = GameManager::GM->activePlayer->GetComponent<PlayerHealth>();
    EXPECT_GE(health->currentHealth, 1);
    EXPECT_EQ(game.scene().Find("Plant 1"), nullptr) << "the plant is stomped out and gone";
    for (const char* flyer : {"Bee 1", "Bird 1", "Ghost 1"})
        EXPECT_NE(game.scene().Find(flyer), nullptr) << flyer << " is still in the gallery: the character passed it";
    Finish* finish = game.scene().FindComponent<Finish>();
    ASSERT_NE(finish, nullptr);
    EXPECT_TRUE(finish->finishPanel->activeInHierarchy()) << "the character reached the finish";
}

} // namespace
} // namespace ct::test
