// Bonus fruits and bonus boxes on the bonus fixture level.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "BonusLevel.h"
#include "pickups/Bonus.h"
#include "pickups/BonusBox.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody2D.h"

namespace ct::test {
namespace {

// Moves the character onto the placed fruits and against the bonus box, then checks the effect,
// the sound and what is left in the scene. The fixture adds a count of live fruit by kind and
// access to the character's body, and the box fixtures BoxApproach and BoxChoice build on it. The
// level starts with one fruit of each kind, so the box tests measure released fruit against those
// five. BreakNormal tests the breaking rule alone and loads no level.
class BonusTest : public BonusLevel {
protected:
    /// Pieces of fruit of each kind in the scene, by kind.
    std::map<bonusFruits, int> FruitsByKind() const {
        std::map<bonusFruits, int> n;
        // Fruit already marked destroyed is left out, so a piece that was just taken does not
        // count as present.
        for (Bonus* b : engine->activeScene()->FindComponents<Bonus>())
            if (!b->gameObject().destroyed()) n[b->fruit] += 1;
        return n;
    }
    Rigidbody2D& body() const { return *hero().GetComponent<Rigidbody2D>(); }
};

// ---- fruits ----

TEST_F(BonusTest, ATimeAppleAddsThirtySecondsThroughTheLevelManager)
{
    LoadWithStock("0,0,0,0");
    // Both values are kept because they end up one apart: the start time gains the full 30, the
    // remaining time 29.
    const int start = gm().startTime, left = gm().timeToEnd;
    MoveHeroTo(kTimeApple);
    EXPECT_EQ(gm().startTime, start + 30);
    EXPECT_EQ(gm().timeToEnd, left + 29);  // the restarted countdown takes its first second at once
    EXPECT_EQ(Plays("audio/sfx/bonus.wav"), 1);
    EXPECT_EQ(Find("TimeApple"), nullptr);
    EXPECT_EQ(Sparkles(), 1);
}

TEST_F(BonusTest, AStrawberryAtFullHealthSoundsChangesNothingAndIsGone)
{
    LoadWithStock("0,0,0,0");
    MoveHeroTo(kLifeStrawberry);
    EXPECT_EQ(health().currentHealth, 3);
    // Unlike the health booster, which stays silent and unspent at full health, the fruit sounds
    // and is used up.
    EXPECT_EQ(Plays("audio/sfx/bonus.wav"), 1);
    EXPECT_EQ(Find("LifeStrawberry"), nullptr);
}

TEST_F(BonusTest, AStrawberryHealsAHurtCharacter)
{
    LoadWithStock("0,0,0,0");
    health().currentHealth = 1;
    MoveHeroTo(kLifeStrawberry);
    EXPECT_EQ(health().currentHealth, 2);
}

TEST_F(BonusTest, AShieldCherryGivesItsShieldWithAnEmptyShieldStock)
{
    // The shield count alone is 0, the case in which the booster button is refused.
    LoadWithStock("5,0,5,5");
    MoveHeroTo(kShieldCherry);
    EXPECT_TRUE(health().shield);
    EXPECT_TRUE(bm().isShield);
    EXPECT_EQ(bm().ShieldDelay(), 6);
    EXPECT_EQ(Plays("audio/sfx/bonus.wav"), 1);
    EXPECT_EQ(Stored(), "5,0,5,5") << "a cherry spends nothing";
    // The booster button keeps its stock test.
    bm().OnShield(10);
    // Had the button been accepted, its 10 seconds would have been added to the 6 for a total of
    // 16.
    EXPECT_EQ(bm().ShieldDelay(), 6);
}

TEST_F(BonusTest, SpeedBootsBoostWhateverTheStock)
{
    // With this stock the speed booster would be refused, so the boost has to come from the fruit
    // itself.
    LoadWithStock("0,0,0,0");
    const float run = movement().runSpeed;
    MoveHeroTo(kSpeedBoots);
    EXPECT_FLOAT_EQ(movement().runSpeed, run + 5);
    EXPECT_EQ(bm().SpeedDelay(), 7);
    EXPECT_EQ(Plays("audio/sfx/bonus.wav"), 1);
}

TEST_F(BonusTest, TheDoublerFruitSoundsOnceAndDoublesForTenSeconds)
{
    LoadWithStock("0,0,0,0");
    MoveHeroTo(kScoreDoubler);
    EXPECT_TRUE(gm().doubler);
    EXPECT_EQ(bm().DoublerDelay(), 10);
    // OnDoubler makes no sound of its own, so this single play comes from taking the fruit.
    EXPECT_EQ(Plays("audio/sfx/bonus.wav"), 1);
}

TEST_F(BonusTest, OnlyTheCharacterTakesAFruit)
{
    LoadWithStock("0,0,0,0");
    GameObject& enemy = Intruder("Enemy");
    enemy.transform().SetPosition(kScoreDoubler);
    // Gives the physics time to report the contact before the next object is placed on the same
    // fruit.
    Steps(2);
    GameObject& untagged = Intruder("");
    untagged.transform().SetPosition(kScoreDoubler);
    Steps(2);
    EXPECT_NE(Find("ScoreDoubler"), nullptr);
    EXPECT_FALSE(gm().doubler);
}

TEST_F(BonusTest, TheStompBoxAloneTakesAFruitForTheCharacter)
{
    LoadWithStock("0,0,0,0");
    // The fruit's trigger (radius 0.5) reaches the box under the feet, not the capsule above it.
    MoveHeroTo(kScoreDoubler + Vector3{0, 0.45f, 0});
    EXPECT_EQ(Find("ScoreDoubler"), nullptr);
    EXPECT_TRUE(gm().doubler);
    // Seconds add up while the doubler runs, so a fruit taken twice would read 20.
    EXPECT_EQ(bm().DoublerDelay(), 10) << "taken once";
}

// ---- the box ----

struct NormalCase {
    // Vertical part of the contact normal: -1 is a landing straight from above, 0 a touch from the
    // side, 1 a hit from below.
    float normalY;
    bool breaks;
};

class BreakNormal : public ::testing::TestWithParam<NormalCase> {};

// The limit is 0.6 because the cosine of about 53 degrees is 0.6. It is inclusive: -0.6 breaks the
// box and -0.59 does not.
TEST_P(BreakNormal, OnlyALandingWithinAbout53DegreesBreaks)
{
    EXPECT_EQ(BonusBox::BreaksAt(GetParam().normalY), GetParam().breaks);
}

INSTANTIATE_TEST_SUITE_P(Normals, BreakNormal,
                         ::testing::Values(NormalCase{-1, true}, NormalCase{-0.8f, true}, NormalCase{-0.6f, true},
                                           NormalCase{-0.59f, false}, NormalCase{0, false},
                                           NormalCase{0.6f, false}, NormalCase{1, false}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

struct ApproachCase {
    const char* name;
    Vector3 from;  // the character's feet, relative to the box's middle
    Vector2 velocity;
    bool breaks;
};

class BoxApproach : public BonusTest, public ::testing::WithParamInterface<ApproachCase> {};

TEST_P(BoxApproach, BreaksOnlyFromAbove)
{
    const ApproachCase& c = GetParam();
    LoadWithStock("0,0,0,0");
    // The box's middle is at 0.5625 and it stands on 0, so its top is at 1.125. The "Above" row
    // puts the feet at 1.5625, leaving 0.4375 to fall before the touch.
    MoveHeroTo(kBox + c.from);
    movement().horizontalMoove = c.velocity.x;  // the movement step sets the run speed itself
    body().SetVelocity(c.velocity);
    // Empties the captured log, so that the lines found afterwards were written during the
    // approach.
    Log::TakeCaptured();
    // Ends as soon as the box is gone, so the upward speed is read right after the bounce; a box
    // that holds is given 60 frames, or 1.2 s.
    for (int i = 0; i < 60 && Find("BonusBox"); ++i) Steps(1);
    EXPECT_EQ(Find("BonusBox") == nullptr, c.breaks);
    // Every touch of the character writes the normal's vertical part.
    EXPECT_FALSE(Log::Captured().empty());
    int fruits = 0;
    for (auto& [kind, n] : FruitsByKind()) fruits += n;
    // The five placed fruits are out of reach here, so a broken box must add exactly one and an
    // unbroken box none.
    EXPECT_EQ(fruits, 5 + (c.breaks ? 1 : 0));
    if (c.breaks) {
        EXPECT_EQ(Plays("audio/sfx/boxbreak.wav"), 1);
        EXPECT_GT(body().velocity().y, 10);  // bounced up at 14
    }
}

INSTANTIATE_TEST_SUITE_P(Sides, BoxApproach,
                         ::testing::Values(ApproachCase{"Above", {0, 1, 0}, {0, -6}, true},
                                           ApproachCase{"AboveAtAnAngle", {-0.5f, 1, 0}, {2, -6}, true},
                                           ApproachCase{"FromTheLeft", {-1.5f, -0.55f, 0}, {5, 0}, false},
                                           ApproachCase{"FromBelow", {0, -2.5f, 0}, {0, 6}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BonusTest, ALandingLogsTheNormalAsAPlainNumber)
{
    LoadWithStock("0,0,0,0");
    // The feet start 0.7 - 0.5625 = 0.1375 above the top of the box, so the landing comes within
    // the first few frames.
    MoveHeroTo(kBox + Vector3{0, 0.7f, 0});
    body().SetVelocity({0, -6});
    Log::TakeCaptured();
    for (int i = 0; i < 30 && Find("BonusBox"); ++i) Steps(1);
    ASSERT_EQ(Find("BonusBox"), nullptr);
    EXPECT_TRUE(Log::CapturedContains("-1")) << "straight down reads -1";
}

TEST_F(BonusTest, BoxOddsOverManySeededDraws)
{
    LoadWithStock("0,0,0,0");
    BonusBox& box = *Find("BonusBox")->GetComponent<BonusBox>();
    const int draws = 4000;
    // Draws directly without breaking the box, so one box can supply all the samples.
    for (int i = 0; i < draws; ++i) box.BonusGenerate();
    std::map<bonusFruits, int> n = FruitsByKind();
    // The shares add up to 1 and match the steps between the limits in BoxChoice: 0.15, 0.3, 0.6,
    // 0.8 and 1.
    const std::map<bonusFruits, double> share = {{bonusFruits::timeApple, 0.15},
                                                  {bonusFruits::lifeStrawberry, 0.15},
                                                  {bonusFruits::speedBoots, 0.30},
                                                  {bonusFruits::scoreDoubler, 0.20},
                                                  {bonusFruits::shieldCherry, 0.20}};
    for (auto [kind, p] : share) {
        const double got = double(n[kind] - 1) / draws;  // the placed fruit of each kind is not a draw
        // Standard deviation of a share over this many draws. For 0.15 it is about 0.0056, so the
        // four deviations allowed below accept roughly 0.127 to 0.173.
        const double sd = std::sqrt(p * (1 - p) / draws);
        EXPECT_NEAR(got, p, 4 * sd) << "kind " << int(kind);
    }
}

struct ChoiceCase {
    // The draw handed to Choose, from 0 to 1 inclusive.
    float r;
    const char* fruit;  // the template's object name
};

class BoxChoice : public BonusTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(BoxChoice, TakesTheFirstMatchingRow)
{
    LoadWithStock("0,0,0,0");
    BonusBox& box = *Find("BonusBox")->GetComponent<BonusBox>();
    const Template& chosen = box.Choose(GetParam().r);
    // The template is identified by the name of a spawned copy, placed 50 units up, away from the
    // character and the box.
    GameObject* copy = engine->activeScene()->Spawn(chosen, {0, 50, 0});
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, GetParam().fruit);
}

// Each limit belongs to the lower row: 0.15 still gives BonusTime and 0.151 already BonusLife. The
// two ends, 0 and 1, must yield a fruit as well.
INSTANTIATE_TEST_SUITE_P(Rows, BoxChoice,
                         ::testing::Values(ChoiceCase{0, "BonusTime"}, ChoiceCase{0.15f, "BonusTime"},
                                           ChoiceCase{0.151f, "BonusLife"}, ChoiceCase{0.3f, "BonusLife"},
                                           ChoiceCase{0.31f, "BonusSpeed"}, ChoiceCase{0.6f, "BonusSpeed"},
                                           ChoiceCase{0.61f, "BonusDoubler"}, ChoiceCase{0.8f, "BonusDoubler"},
                                           ChoiceCase{0.81f, "BonusShield"}, ChoiceCase{1, "BonusShield"}),
                         [](const auto& info) { return "Draw" + std::to_string(info.index) + info.param.fruit; });

TEST_F(BonusTest, TheReleasedFruitAppearsWhereTheBoxWasAndIsTakenOnTheWayDown)
{
    LoadWithStock("0,0,0,0");
    // Real gravity for this one: up on the bounce, down onto the spot of the box.
    body().gravityScale = 5;
    MoveHeroTo(kBox + Vector3{0, 1, 0});
    body().SetVelocity({0, -6});
    // Stops in the frame the box breaks, while the fruit is still there to be counted.
    for (int i = 0; i < 30 && Find("BonusBox"); ++i) Steps(1);
    ASSERT_EQ(Find("BonusBox"), nullptr);
    int released = 0;
    // The placed fruits stand at x = 10 to 50 and the box at 70, so an exact match on x picks out
    // the released one.
    for (Bonus* b : engine->activeScene()->FindComponents<Bonus>())
        if (!b->gameObject().destroyed() && b->transform().position().x == kBox.x) {
            ++released;
            EXPECT_FLOAT_EQ(b->transform().position().y, kBox.y);
        }
    EXPECT_EQ(released, 1);
    // Rising 2 units from a speed of 14 takes about 2 * 2 / 14 = 0.29 s and falling back as long,
    // so the 1.2 s run here covers the return.
    Steps(60);  // 2 units up and back down through it (no floor here: it falls on)
    int left = 0;
    for (Bonus* b : engine->activeScene()->FindComponents<Bonus>())
        left += !b->gameObject().destroyed() && b->transform().position().x == kBox.x;
    EXPECT_EQ(left, 0);
}

} // namespace
} // namespace ct::test
