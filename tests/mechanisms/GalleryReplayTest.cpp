// The replay of the mechanisms gallery (tests/fixtures/replay/gallery.txt), frame
// by frame: the character rides the levitating platform, is thrown by the jump
// pad, stands on the falling platform and gets off before it drops, passes the
// activation zone and reaches the finish with every hit point.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "level/Finish.h"
#include "level/GameManager.h"
#include "level/PlayerHealth.h"
#include "levels/GameRun.h"
#include "mechanisms/FallingPlatform.h"
#include "mechanisms/SpawnerPerformance.h"
#include "platform/core/Scene.h"
#include "support/PrefabScene.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody2D.h"

namespace ct::test {
namespace {

const std::string kReplay = std::string(CT_TEST_FIXTURE_DIR) + "/replay/gallery.txt";

/// What the character did, seen after every frame.
struct Seen {
    bool rode = false;          // carried by the levitating platform
    float rideFrom = 1e9f, rideTo = -1e9f;
    bool stoodOnFalling = false;
    bool fallingDroppedWhileOn = false;
    float highestBeforeWall = 0;  // the pad's throw, over the wall at x 13..15
    bool passedZone = false;
    int scoreNearFinish = -1;
};

TEST(GalleryReplay, RidesJumpsSurvivesPassesTheZoneAndFinishes) {
    GameRun game("en");
    ASSERT_TRUE(game.Start());
    // The level's access points outlive this test's game; later tests must not see them.
    struct Clear {
        ~Clear() { PrefabScene::ClearAccessPoints(); }
    } clear;
    std::ifstream in(kReplay);
    ASSERT_TRUE(in) << kReplay;

    Seen seen;
    auto look = [&] {
        Scene& scene = game.scene();
        GameManager* gm = GameManager::GM;
        if (scene.name() != "MechanismsGallery" || !gm || !gm->activePlayer) return;
        Transform& c = gm->activePlayer->transform();
        const Vector3 at = c.position();
        const std::string parent = c.parent() ? c.parent()->gameObject().name : "";
        if (parent == "Platform" && c.parent()->parent() && c.parent()->parent()->gameObject().name == "ferry") {
            seen.rode = true;
            seen.rideFrom = std::min(seen.rideFrom, at.x);
            seen.rideTo = std::max(seen.rideTo, at.x);
        }
        if (parent == "falling") {
            seen.stoodOnFalling = true;
            auto* rb = c.parent()->gameObject().GetComponent<Rigidbody2D>();
            if (rb && rb->bodyType == RigidbodyType2D::Dynamic) seen.fallingDroppedWhileOn = true;
        }
        if (at.x > 100 && at.x < 110) seen.scoreNearFinish = gm->totalScore;
        if (at.x < 15) seen.highestBeforeWall = std::max(seen.highestBeforeWall, at.y);
        if (GameObject* zone = scene.Find("zone"))
            seen.passedZone = seen.passedZone || !zone->GetComponent<SpawnerPerformance>()->isHidePreveousPeace;
    };

    int line = 0;
    for (std::string command; std::getline(in, command);) {
        ++line;
        if (command.rfind("frames ", 0) == 0) {
            const int n = std::stoi(command.substr(7));
            for (int i = 0; i < n; ++i) {
                game.Run("frames 1");
                look();
            }
            continue;
        }
        nlohmann::json answer = game.Run(command);
        ASSERT_TRUE(answer.is_null() || answer.value("ok", false)) << kReplay << ":" << line << ": " << command;
    }
    ASSERT_EQ(game.scene().name(), "MechanismsGallery");
    GameManager& gm = *GameManager::GM;

    EXPECT_GT(seen.highestBeforeWall, 9.5f) << "the pad threw it above the 5-unit wall";
    EXPECT_TRUE(seen.stoodOnFalling);
    EXPECT_FALSE(seen.fallingDroppedWhileOn) << "off before the drop";
    EXPECT_TRUE(seen.rode);
    EXPECT_LT(seen.rideFrom, 38);
    EXPECT_GT(seen.rideTo, 45) << "carried across the pool";
    EXPECT_TRUE(seen.passedZone);

    // The zone hid the stretch behind and showed the bananas, all three taken over the spikes.
    EXPECT_FALSE(game.scene().Find("pad")->activeSelf());
    EXPECT_FALSE(game.scene().Find("falling")->activeSelf());
    EXPECT_EQ(game.scene().Find("banana1"), nullptr);
    EXPECT_EQ(seen.scoreNearFinish, 30) << "three bananas of 10, before the finish's bonus";

    EXPECT_EQ(gm.activePlayer->GetComponent<PlayerHealth>()->currentHealth, 3);
    Finish* finish = game.scene().FindComponent<Finish>();
    ASSERT_NE(finish, nullptr);
    EXPECT_TRUE(finish->finishPanel->activeInHierarchy()) << "the results are up";
}

} // namespace
} // namespace ct::test
