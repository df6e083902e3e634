// Saws and levitating platforms on their paths: the order in which they reach
// their points and the exact number of physics steps between them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mechanisms/LevitatingPlatform.h"
#include "mechanisms/Saw.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "support/PrefabScene.h"

namespace ct::test {
namespace {

struct PathCase {
    const char* name;
    bool levitating;
    std::vector<Vector2> points;
    Vector2 start;
    float speed;
    /// The points reached, in order, each with the steps taken since the last one.
    std::vector<std::pair<int, int>> visits;
};

class SawPath : public PrefabScene, public ::testing::WithParamInterface<PathCase> {};

TEST_P(SawPath, ReachesEachPointInPingPongOrderAtSpeedUnitsPerStep) {
    const PathCase& c = GetParam();
    GameObject& mover = scene->CreateObject("Mover");
    mover.transform().SetPosition({c.start.x, c.start.y, 0});
    Saw* saw = c.levitating ? mover.AddComponent<LevitatingPlatform>() : mover.AddComponent<Saw>();
    saw->speed = c.speed;
    for (size_t i = 0; i < c.points.size(); ++i) {
        GameObject& p = scene->CreateObject("P" + std::to_string(i));
        p.transform().SetPosition({c.points[i].x, c.points[i].y, 3});  // z is ignored and set to 0
        saw->targetPositions.push_back(&p.transform());
    }

    std::vector<std::pair<int, int>> seen;
    int since = 0;
    for (int step = 0; step < 400 && seen.size() < c.visits.size(); ++step) {
        Steps(1);
        ++since;
        const Vector3 at = mover.transform().position();
        EXPECT_EQ(at.z, 0);
        for (size_t i = 0; i < c.points.size(); ++i) {
            if (at.x == c.points[i].x && at.y == c.points[i].y) {
                seen.push_back({int(i), since});
                since = 0;
            }
        }
    }
    EXPECT_EQ(seen, c.visits);
}

const std::vector<Vector2> kThree{{0, 0}, {2, 0}, {2, 2}};
const std::vector<Vector2> kFour{{0, 0}, {1, 0}, {1, 1}, {0, 1}};

INSTANTIATE_TEST_SUITE_P(
    Paths, SawPath,
    ::testing::Values(
        // On point 0 at start: 1, 2, 1, 0, 1, 2; 2 units at 0.5 a step take 4 steps.
        PathCase{"SawThreePoints", false, kThree, {0, 0}, 0.5f, {{1, 4}, {2, 4}, {1, 4}, {0, 4}, {1, 4}, {2, 4}}},
        PathCase{"PlatformThreePoints", true, kThree, {0, 0}, 0.5f, {{1, 4}, {2, 4}, {1, 4}, {0, 4}, {1, 4}, {2, 4}}},
        // Off the path: first to point 0 (3 units at 0.25: 12 steps), then 1, 2, 3, 2, 1, 0, 1.
        PathCase{"SawFourPointsFromAway", false, kFour, {-3, 0}, 0.25f,
                 {{0, 12}, {1, 4}, {2, 4}, {3, 4}, {2, 4}, {1, 4}, {0, 4}, {1, 4}}},
        PathCase{"PlatformFourPointsFromAway", true, kFour, {-3, 0}, 0.25f,
                 {{0, 12}, {1, 4}, {2, 4}, {3, 4}, {2, 4}, {1, 4}, {0, 4}, {1, 4}}},
        // A step longer than the way left lands exactly on the point: 1.5 at 0.4 is 4 steps.
        PathCase{"SawOvershootLandsOnThePoint", false, {{0, 0}, {1.5f, 0}}, {0, 0}, 0.4f, {{1, 4}, {0, 4}, {1, 4}}}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

TEST_F(PrefabScene, ASawWithOnePointGoesThereAndStays) {
    GameObject& mover = scene->CreateObject("Mover");
    Saw* saw = mover.AddComponent<Saw>();
    saw->speed = 0.5f;
    GameObject& only = scene->CreateObject("Only");
    only.transform().SetPosition({2, 0, 0});
    saw->targetPositions.push_back(&only.transform());
    Steps(20);
    EXPECT_EQ(mover.transform().position(), Vector3(2, 0, 0));
    EXPECT_EQ(saw->targetNumber, 0);
    EXPECT_TRUE(Log::CapturedContains("a path needs at least 2 points"));
}

TEST_F(PrefabScene, TheSawPrefabRunsItsTrackAndHurts) {
    GameObject& root = Spawn("prefabs/mechanisms/Saw.json", {10, 5});
    GameObject* blade = root.transform().Find("Blade") ? &root.transform().Find("Blade")->gameObject() : nullptr;
    ASSERT_NE(blade, nullptr);
    EXPECT_EQ(blade->tag(), "Traps");
    float lo = 100, hi = -100;
    for (int i = 0; i < 200; ++i) {
        Steps(1);
        lo = std::min(lo, blade->transform().position().x);
        hi = std::max(hi, blade->transform().position().x);
    }
    // It turns within changeTarget (0.1) of each point.
    EXPECT_NEAR(lo, 8, 0.1f);
    EXPECT_NEAR(hi, 12, 0.1f);
    EXPECT_EQ(root.transform().position(), Vector3(10, 5, 0)) << "the root and its points stay put";
}

} // namespace
} // namespace ct::test
