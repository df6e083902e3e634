// The replay of the boss arena fixture (tests/fixtures/replay/bossarena.txt): a
// whole fight with the touch buttons, from the first step to the results panel.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "GameRun.h"
#include "enemies/EndGate.h"
#include "enemies/EnergyCrystal.h"
#include "level/Finish.h"
#include "level/GameManager.h"
#include "level/PlayerHealth.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"

namespace ct::test {
namespace {

const std::string kReplay = std::string(CT_TEST_FIXTURE_DIR) + "/replay/bossarena.txt";

TEST(Replay, BossArenaFoughtToTheCrystalAndTheFinish)
{
    GameRun game("en", "", std::string(CT_TEST_FIXTURE_DIR) + "/enemies");
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.PlayFile(kReplay));
    Scene& scene = game.scene();
    ASSERT_EQ(scene.name(), "BossArena");
    GameManager& gm = *GameManager::GM;

    // The boss is gone, and so is the crystal it left, taken on the way.
    EXPECT_EQ(scene.Find("Boss"), nullptr);
    EXPECT_EQ(scene.FindComponent<EnergyCrystal>(), nullptr);
    ASSERT_TRUE(gm.musicSource->clip);
    EXPECT_EQ(gm.musicSource->clip->path(), gm.mainClip->path()) << "the level music is back";

    // Every piece of the arena reached its place; every group was shown.
    auto at = [&](const char* name) { return scene.Find(name)->transform().position(); };
    EXPECT_EQ(at("GateLeft"), (Vector3{14, 5, 0}));
    EXPECT_EQ(at("LedgeA"), (Vector3{24, 11, 0}));
    EXPECT_EQ(at("LedgeB"), (Vector3{39, 11, 0}));
    EXPECT_EQ(at("LedgeC"), (Vector3{31, 13, 0}));
    EXPECT_EQ(at("GateRight"), (Vector3{50, -3, 0})) << "the crystal opened the way out";
    for (const char* group : {"Group1", "Group2", "Group3"}) EXPECT_TRUE(scene.Find(group)->activeSelf()) << group;

    // Through the end gate to the finish.
    EndGate* gate = scene.FindComponent<EndGate>();
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE(gate->anim->GetBool("activate"));
    EXPECT_EQ(at("ExitWall"), (Vector3{61, -1, 0}));
    Finish* finish = scene.FindComponent<Finish>();
    ASSERT_NE(finish, nullptr);
    EXPECT_TRUE(finish->finishPanel->activeInHierarchy());
    EXPECT_GT(gm.activePlayer->GetComponent<PlayerHealth>()->currentHealth, 0);
    EXPECT_GE(gm.totalScore, 100) << "the boss's score";
}

} // namespace
} // namespace ct::test
