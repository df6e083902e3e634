// Every level of the build list as it loads: no warning in the log, one spawn, one
// finish leading to the next level, three crystals, a crystal gate and a time budget.
// That each can be finished is proven by its replay (LevelReplaysTest).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameRun.h"
#include "level/Finish.h"
#include "level/GameManager.h"
#include "pickups/AncientCrystal.h"
#include "pickups/AncientGate.h"
#include "platform/core/Log.h"

namespace ct::test {
namespace {

constexpr int kLevels = 24;

std::vector<int> BuiltLevels()
{
    std::vector<int> levels;
    for (int n = 0; n < kLevels; ++n)
        if (std::filesystem::exists(std::string(CT_BUILD_ASSET_DIR) + "/scenes/Level_" + std::to_string(n) + ".json"))
            levels.push_back(n);
    return levels;
}

class EveryLevel : public ::testing::TestWithParam<int> {};

TEST_P(EveryLevel, LoadsCleanlyWithOneSpawnOneFinishThreeCrystalsAGateAndABudget)
{
    const int n = GetParam();
    const std::string name = "Level_" + std::to_string(n);
    // From the menu, which writes the first-run values a level reads.
    GameRun game("en");
    ASSERT_TRUE(game.Start());
    game.Run("frames 3");
    Log::TakeCaptured();
    game.Run("load " + name);
    game.Run("frames 3");
    for (const LogLine& line : Log::TakeCaptured())
        EXPECT_NE(line.level, LogLevel::Warning) << name << ": " << line.text;
    for (const LogLine& line : Log::Captured()) EXPECT_NE(line.level, LogLevel::Error) << name << ": " << line.text;

    Scene& scene = game.scene();
    int spawns = 0;
    for (GameObject* root : scene.RootObjects())
        if (root->name == "SpawnPoint") ++spawns;
    EXPECT_EQ(spawns, 1) << name;

    std::vector<Finish*> finishes = scene.FindComponents<Finish>();
    ASSERT_EQ(finishes.size(), 1u) << name;
    EXPECT_EQ(finishes[0]->nextLevelNumber, n + 1) << name;

    EXPECT_EQ(scene.FindComponents<AncientCrystal>().size(), 3u) << name;
    EXPECT_GE(scene.FindComponents<AncientGate>().size(), 1u) << name;

    ASSERT_NE(GameManager::GM, nullptr) << name;
    EXPECT_GT(GameManager::GM->timeToEnd, 0) << name;
    EXPECT_TRUE(GameManager::GM->activePlayer) << name << ": no character spawned";
    EXPECT_TRUE(GameManager::GM->mainClip) << name << ": no music";
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, ::testing::ValuesIn(BuiltLevels()),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level_" + std::to_string(info.param); });

} // namespace
} // namespace ct::test
