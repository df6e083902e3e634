// Fruit, diamonds and ancient crystals: what each hands the level manager,
// what it leaves behind, and who may take it.
#include <string>
#include <vector>

#include "PickupLevel.h"
#include "level/GameManager.h"
#include "pickups/AncientCrystal.h"
#include "pickups/ScoreFruits.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/CircleCollider2D.h"

namespace ct::test {
namespace {

class Collectibles : public PickupLevel {
protected:
    /// The one live collect effect, which must stand at `at`.
    void ExpectOneSparkleAt(Vector3 at) {
        ASSERT_EQ(Sparkles(), 1);
        for (const auto& o : engine->activeScene()->objects()) {
            if (o->name == "Sparkle" && !o->destroyed()) {
                EXPECT_EQ(o->transform().position(), at);
            }
        }
    }
};

TEST_F(Collectibles, FruitGivesItsScoreAndLeavesItsEffect) {
    struct Row {
        bool doubler;
        int wantScore;
    };
    for (const Row r : {Row{false, 5}, Row{true, 10}}) {
        SCOPED_TRACE(r.doubler ? "doubler on" : "doubler off");
        Load();
        ASSERT_EQ(Find("Apple")->GetComponent<ScoreFruits>()->score, 5) << "read from the level file";
        gm().doubler = r.doubler;
        MoveHeroTo(kApple);
        EXPECT_EQ(gm().totalScore, r.wantScore);
        EXPECT_EQ(Plays("audio/sfx/fruit.wav"), 1) << "the manager's fruit sound";
        EXPECT_EQ(Find("Apple"), nullptr);
        ExpectOneSparkleAt(kApple);
    }
}

TEST_F(Collectibles, DiamondAddsOneAndSoundsTwice) {
    Load(7);
    MoveHeroTo(kDiamond);
    EXPECT_EQ(gm().dimondAmount, 8);
    EXPECT_EQ(Plays("audio/sfx/diamond.wav"), 2) << "once by the diamond, once by AddDimond";
    EXPECT_EQ(Find("Diamond"), nullptr);
    ExpectOneSparkleAt(kDiamond);
}

TEST_F(Collectibles, AncientCrystalCountsDarkensItsStoneAndGoes) {
    Load();
    Animator* stone = Find("Stone")->GetComponent<Animator>();
    ASSERT_EQ(stone->CurrentState(), "idle");
    MoveHeroTo(kCrystal);
    EXPECT_EQ(gm().crystalAmount, 1);
    EXPECT_EQ(Plays("audio/sfx/crystal.wav"), 1);
    EXPECT_TRUE(stone->GetBool("off"));
    EXPECT_EQ(Find("Crystal"), nullptr);
    ExpectOneSparkleAt(kCrystal);
    Steps(2);
    EXPECT_EQ(stone->CurrentState(), "off");
    EXPECT_NE(Find("Stone"), nullptr) << "the stone stays";
}

// The stomp box is an untagged child collider of the character's own body: its
// contacts reach the pickup with the child as the other object.
TEST_F(Collectibles, OnlyTheCharacterTakesThem) {
    const std::vector<Vector3> spots{kApple, kDiamond, kCrystal};
    for (const char* who : {"Enemy", "", "stomp box"}) {
        SCOPED_TRACE(std::string("intruder: ") + who);
        Load(3);
        const bool stomp = std::string(who) == "stomp box";
        GameObject* intruder = stomp ? nullptr : &Intruder(who);
        for (Vector3 at : spots) {
            if (stomp) {
                MoveHeroTo(at + Vector3{0, 3, 0});
            } else {
                intruder->transform().SetPosition(at);
                Steps(1);
            }
            Steps(2);
        }
        EXPECT_NE(Find("Apple"), nullptr);
        EXPECT_NE(Find("Diamond"), nullptr);
        EXPECT_NE(Find("Crystal"), nullptr);
        EXPECT_EQ(gm().totalScore, 0);
        EXPECT_EQ(gm().dimondAmount, 3);
        EXPECT_EQ(gm().crystalAmount, 0);
        EXPECT_FALSE(Find("Stone")->GetComponent<Animator>()->GetBool("off"));
        EXPECT_EQ(Sparkles(), 0);
        EXPECT_TRUE(device->recentPlays().empty());
    }
}

// A character with two colliders over the pickup: both contacts begin in the
// same step and are delivered one after the other.
TEST_F(Collectibles, TakenOnceWhenTwoCollidersTouchInOneStep) {
    struct Row {
        const char* name;
        Vector3 at;
        int score, dimonds, crystals, dimondPlays;
    };
    const Row rows[] = {
        {"Apple", kApple, 5, 0, 0, 0},
        {"Diamond", kDiamond, 0, 1, 0, 2},
        {"Crystal", kCrystal, 0, 0, 1, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Load();
        auto* second = hero().AddComponent<CircleCollider2D>();
        second->radius = 0.5f;
        second->offset = {0, 0.5f};
        MoveHeroTo(r.at);
        Steps(2);
        EXPECT_EQ(Find(r.name), nullptr);
        EXPECT_EQ(gm().totalScore, r.score);
        EXPECT_EQ(gm().dimondAmount, r.dimonds);
        EXPECT_EQ(gm().crystalAmount, r.crystals);
        EXPECT_EQ(Plays("audio/sfx/diamond.wav"), r.dimondPlays);
        EXPECT_EQ(Sparkles(), 1);
    }
}

// Two reports to the same pickup within one delivery: the second finds it
// already on its way out and does nothing.
TEST_F(Collectibles, SecondReportInTheSameFrameIsIgnored) {
    Load();
    auto* fruit = Find("Apple")->GetComponent<ScoreFruits>();
    auto* crystal = Find("Crystal")->GetComponent<AncientCrystal>();
    Collider2D& capsule = *hero().GetComponent<Collider2D>();
    fruit->OnTriggerEnter(capsule);
    fruit->OnTriggerEnter(capsule);
    crystal->OnTriggerEnter(capsule);
    crystal->OnTriggerEnter(capsule);
    EXPECT_EQ(gm().totalScore, 5);
    EXPECT_EQ(gm().crystalAmount, 1);
    EXPECT_EQ(Sparkles(), 2);
}

} // namespace
} // namespace ct::test
