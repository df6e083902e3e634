// What the character's contacts do: stomps and side hits on enemies (its own
// test and the stomp box's), turtles, traps, fatal zones.
#include <cmath>

#include "PlayerScene.h"
#include "level/PlayerHealth.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "player/PlayerMoovement.h"
#include "player/Stomper.h"

namespace ct::test {
namespace {

class Contacts : public PlayerScene {
protected:
    /// A contact as the engine reports it to `own`'s components.
    static Collision2D Touch(GameObject& other, Collider2D* own, Vector2 normal) {
        // The contact is built by hand, with the other object's position as its only point, so a
        // test can choose the normal freely.
        Collision2D c;
        c.collider = other.GetComponent<Collider2D>();
        c.otherCollider = own;
        c.gameObject = &other;
        c.contacts.push_back({other.transform().position().xy(), normal, 0});
        return c;
    }
    // A unit vector with the given height: y = 0.6 gives x = 0.8. It needs y between -1 and 1, as
    // the root of a negative number is not a number.
    static Vector2 Normal(float y) { return {std::sqrt(1 - y * y), y}; }

    Stomper& StompBox(const Character& c, float below) { return AddStompBox(c, below); }

    /// Past the first half second, in which PlayerHealth counts every hit as too soon.
    void PastStartInvulnerability() { Steps(30); }
};

// The same contact normal decides differently for the character's own
// collider (above 0.05) and for the stomp box (above 0.7).
struct ThresholdCase {
    // The y part of the contact normal; 1 means the character stands on top of the enemy, 0 a pure
    // side hit.
    float normalY;
    bool characterStomps;
    bool stompBoxStomps;
};

// Each case runs through both tests below, once per collider, so the two limits are checked
// against the same normals.
class StompThreshold : public Contacts, public ::testing::WithParamInterface<ThresholdCase> {};

// The enemy spans x 3.5 to 4.5 while the character falls at x 0, so the handmade contact is the
// only one.
TEST_P(StompThreshold, CharacterCollider) {
    const ThresholdCase& k = GetParam();
    Character c = MakeCharacter({0, 5});
    EnemyProbe& enemy = Enemy({4, 0.5f}, {1, 1});
    // 30 steps of 0.02 s make 0.6 s; without them the expected side hit would not count.
    PastStartInvulnerability();
    // Starting from none lets the last check tell a kept count from a refilled one.
    c.pm->jumpAmount = 0;
    c.anim->SetBool("doubleJump", true);
    // Empties the log, so that the check below sees only what the contact writes.
    Log::TakeCaptured();

    c.pm->OnCollisionEnter(Touch(enemy.gameObject(), c.capsule, Normal(k.normalY)));

    EXPECT_TRUE(Log::CapturedContains(" x= ")) << "the normal is logged";
    if (k.characterStomps) {
        EXPECT_EQ(enemy.hits, std::vector<int>{1});
        EXPECT_EQ(c.rb->velocity(), Vector2(0, 19)) << "bounces at jumpForce";
        EXPECT_FALSE(c.anim->GetBool("doubleJump"));
        EXPECT_EQ(c.health->currentHealth, 3);
    } else {
        EXPECT_TRUE(enemy.hits.empty());
        EXPECT_EQ(c.health->currentHealth, 2) << "a side contact hurts";
    }
    EXPECT_EQ(c.pm->jumpAmount, 0) << "a stomp does not refill the jumps";
}

TEST_P(StompThreshold, StompBox) {
    const ThresholdCase& k = GetParam();
    Character c = MakeCharacter({0, 5});
    Stomper& stomper = StompBox(c, 0);
    EnemyProbe& enemy = Enemy({4, 0.5f}, {1, 1});
    PastStartInvulnerability();
    ASSERT_EQ(stomper.rb.get(), c.rb) << "takes the character's body on start";
    ASSERT_EQ(stomper.anim.get(), c.anim);
    // Cleared beforehand, so that a true value afterwards can come only from the stomp.
    c.anim->SetBool("isJump", false);
    // The character is falling here, so a refused stomp is recognised by an unchanged velocity,
    // not by zero.
    const Vector2 before = c.rb->velocity();
    Log::TakeCaptured();

    stomper.OnCollisionEnter(
        Touch(enemy.gameObject(), stomper.gameObject().GetComponent<Collider2D>(), Normal(k.normalY)));

    EXPECT_TRUE(Log::CapturedContains("Enemy"));
    if (k.stompBoxStomps) {
        EXPECT_EQ(enemy.hits, std::vector<int>{1});
        EXPECT_EQ(c.rb->velocity(), Vector2(0, 10)) << "bounces at bounceForce";
        EXPECT_TRUE(c.anim->GetBool("isJump"));
    } else {
        EXPECT_TRUE(enemy.hits.empty());
        EXPECT_EQ(c.rb->velocity(), before);
        EXPECT_FALSE(c.anim->GetBool("isJump"));
    }
    EXPECT_EQ(c.health->currentHealth, 3) << "the stomp box never hurts the character";
}

// 0.05 and 0.7 sit exactly on the limits and must not count, as both comparisons are strict. From
// 0.06 to 0.7 only the character's own collider stomps, from 0.71 both do, and -1 is an enemy
// overhead, which hurts.
INSTANTIATE_TEST_SUITE_P(Cases, StompThreshold,
                         ::testing::Values(ThresholdCase{0.0f, false, false}, ThresholdCase{0.05f, false, false},
                                           ThresholdCase{0.06f, true, false}, ThresholdCase{0.7f, true, false},
                                           ThresholdCase{0.71f, true, true}, ThresholdCase{1.0f, true, true},
                                           ThresholdCase{-1.0f, false, false}));

TEST_F(Contacts, LogLinesGiveTheNormal) {
    Character c = MakeCharacter({0, 5});
    Stomper& stomper = StompBox(c, 0);
    EnemyProbe& enemy = Enemy({4, 0.5f}, {1, 1});
    PastStartInvulnerability();
    Log::TakeCaptured();

    // A normal of (0.6, 0.8) passes both limits, so both components treat it as a stomp. The
    // character logs y before x; the stomp box logs the tag and then y.
    c.pm->OnCollisionEnter(Touch(enemy.gameObject(), c.capsule, {0.6f, 0.8f}));
    stomper.OnCollisionEnter(Touch(enemy.gameObject(), stomper.gameObject().GetComponent<Collider2D>(), {0.6f, 0.8f}));

    std::vector<LogLine> lines = Log::TakeCaptured();
    // An assertion that stops the test, since the lines below index the first three entries; later
    // lines are allowed.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "0.8 x= 0.6");
    EXPECT_EQ(lines[1].text, "Enemy");
    EXPECT_EQ(lines[2].text, "0.8");
}

// The touches come 0, 0.2 and 0.6 s after the first hit (0, 10 and 30 steps), so health goes from
// 3 to 2, stays there, then drops to 1.
TEST_F(Contacts, SideHitsCountOncePerInvulnerability) {
    Character c = MakeCharacter({0, 5});
    EnemyProbe& enemy = Enemy({4, 0.5f}, {1, 1});
    PastStartInvulnerability();

    c.pm->OnCollisionEnter(Touch(enemy.gameObject(), c.capsule, {-1, 0}));
    Steps(10);
    c.pm->OnCollisionEnter(Touch(enemy.gameObject(), c.capsule, {-1, 0}));
    EXPECT_EQ(c.health->currentHealth, 2) << "0.2 s after a hit the character is still untouchable";

    Steps(20);
    c.pm->OnCollisionEnter(Touch(enemy.gameObject(), c.capsule, {-1, 0}));
    EXPECT_EQ(c.health->currentHealth, 1) << "0.6 s after it counts again";
}

TEST_F(Contacts, EnemyWithoutHitPointsIsIgnored) {
    Character c = MakeCharacter({0, 5});
    // It has the enemy layer and tag but no hit point component, so the tag alone must neither
    // hurt the character nor log a normal.
    GameObject& statue = Block("Statue", {4, 0.5f}, {1, 1}, kEnemy, "Enemy");
    PastStartInvulnerability();
    Log::TakeCaptured();

    c.pm->OnCollisionEnter(Touch(statue, c.capsule, {-1, 0}));

    EXPECT_EQ(c.health->currentHealth, 3);
    EXPECT_FALSE(Log::CapturedContains(" x= "));
}

// The engine hands the stomp box's contacts to the character's own components
// too; there they count by the normal, once.
struct FeetCase {
    // The same normal is given to the stomp box and to the character, which have different limits.
    float normalY;
    size_t hits;  // by the stomp box and the character together
};

// Covers one touch reported twice, where a careless change would take two hit points or hurt the
// character.
class StompBoxTouch : public Contacts, public ::testing::WithParamInterface<FeetCase> {};

TEST_P(StompBoxTouch, CountsOnceAndNeverHurts) {
    Character c = MakeCharacter({0, 5});
    Stomper& stomper = StompBox(c, 0);
    EnemyProbe& enemy = Enemy({4, 0.5f}, {1, 1});
    PastStartInvulnerability();
    // The stomp box stays the own collider in both calls; that is how this touch differs from a
    // side hit on the body, which would hurt at a normal of 0.
    const Collision2D touch =
        Touch(enemy.gameObject(), stomper.gameObject().GetComponent<Collider2D>(), Normal(GetParam().normalY));

    // In the engine's order: the collider's own object, then the body's.
    stomper.OnCollisionEnter(touch);
    // Must come second: at 0.71 the stomp box has already taken the hit point, and this call must
    // not take another.
    c.pm->OnCollisionEnter(touch);

    EXPECT_EQ(enemy.hits.size(), GetParam().hits);
    EXPECT_EQ(c.health->currentHealth, 3) << "the stomp box never hurts the character";
}

// At 0.5 the stomp box refuses (not above 0.7) but the character accepts (above 0.05), which makes
// one hit. At 0.05 and below neither accepts, and nobody is hurt.
INSTANTIATE_TEST_SUITE_P(Cases, StompBoxTouch,
                         ::testing::Values(FeetCase{0.0f, 0}, FeetCase{-1.0f, 0}, FeetCase{0.05f, 0},
                                           FeetCase{0.5f, 1}, FeetCase{0.71f, 1}, FeetCase{1.0f, 1}));

TEST_F(Contacts, RunningIntoAnEnemyWithTheStompBoxHurtsOnce) {
    Floor();
    EnemyProbe& enemy = Enemy({3, 0.5f}, {1, 1});
    // The box reaches 0.05 below the feet, so feet at 0.07 leave its underside at 0.02 and it does
    // not start inside the floor.
    Character c = MakeCharacter({0, 0.07f});
    StompBox(c, 0.05f);
    PastStartInvulnerability();

    c.pm->horizontalMoove = 7;
    // At 7 units a second a step covers 0.14, so the enemy's near face at x 2.5 is reached well
    // within 100 steps.
    ASSERT_TRUE(StepUntil([&] { return c.health->currentHealth != 3; }, 100));
    // Gives the second collider time to meet the enemy too; a double hit would show as health 1.
    Steps(5);
    EXPECT_EQ(c.health->currentHealth, 2) << "the feet box and the body meet the enemy; one hit";
    EXPECT_TRUE(enemy.hits.empty());
}

TEST_F(Contacts, LandingOnAnEnemyStompsItAndBounces) {
    Floor();
    EnemyProbe& enemy = Enemy({0, 0.5f}, {1.2f, 1});
    Character c = MakeCharacter({0, 3});

    ASSERT_TRUE(StepUntil([&] { return !enemy.hits.empty(); }));
    EXPECT_EQ(enemy.hits, std::vector<int>{1});
    // 19 is the character's own jumpForce; with no stomp box here, the bounce of 10 cannot occur.
    EXPECT_FLOAT_EQ(c.rb->velocity().y, 19);
    EXPECT_EQ(enemy.HitPointsLeft(), 2);
    EXPECT_EQ(c.health->currentHealth, 3);
}

TEST_F(Contacts, RunningIntoAnEnemyHurts) {
    Floor();
    EnemyProbe& enemy = Enemy({3, 0.5f}, {1, 1});
    Character c = MakeCharacter({0, 0.02f});
    PastStartInvulnerability();

    c.pm->horizontalMoove = 7;
    ASSERT_TRUE(StepUntil([&] { return c.health->currentHealth != 3; }, 100));
    EXPECT_EQ(c.health->currentHealth, 2);
    // Health alone would not show a contact that both hurt the character and stomped the enemy.
    EXPECT_TRUE(enemy.hits.empty());
}

// The stomp box hangs a little below the feet so that only it meets the enemy,
// or is flush with them so that both colliders do.
struct StompBoxCase {
    // How far the box's underside hangs below the feet, in world units.
    float below;
    size_t hits;
};

// Unlike the threshold tests, these contacts come from the physics world, so they also cover the
// order in which the colliders arrive.
class StompBoxLanding : public Contacts, public ::testing::WithParamInterface<StompBoxCase> {};

TEST_P(StompBoxLanding, EachTouchingColliderTakesOneHitPoint) {
    Floor();
    EnemyProbe& enemy = Enemy({0, 0.5f}, {1.2f, 1});
    Character c = MakeCharacter({0, 3});
    StompBox(c, GetParam().below);

    // Stops at the first step with a hit, so the count below covers just the colliders that
    // entered in that step.
    ASSERT_TRUE(StepUntil([&] { return !enemy.hits.empty(); }));
    EXPECT_EQ(enemy.hits.size(), GetParam().hits);
    EXPECT_EQ(c.health->currentHealth, 3);
    // The bounce is 10 from the stomp box or 19 from the character, so 9 accepts either.
    EXPECT_GT(c.rb->velocity().y, 9) << "bounced";
}

// At 0.05 the box touches first and bounces the character away before its capsule arrives: one
// hit. At 0 both undersides are level and enter together: two hits.
INSTANTIATE_TEST_SUITE_P(Cases, StompBoxLanding,
                         ::testing::Values(StompBoxCase{0.05f, 1}, StompBoxCase{0, 2}));

// Falling onto (or through) a tagged object, with and without the stomp box
// that the templates carry under the feet (it meets the object first).
struct TagCase {
    const char* tag;
    bool trigger;
    // 3 means untouched, 2 one hit, 0 killed outright.
    int healthAfter;
};

// Pairs every tag with and without the stomp box; the expected health is the same for both.
class TaggedContact : public Contacts, public ::testing::WithParamInterface<std::tuple<TagCase, bool>> {};

TEST_P(TaggedContact, HurtsOrKillsByTag) {
    const auto& [k, stompBox] = GetParam();
    Floor();
    GameObject& thing = Block("Thing", {0, 0.25f}, {2, 0.5f}, 0, k.tag);
    thing.GetComponent<Collider2D>()->isTrigger = k.trigger;
    // Runs before the character exists, so that it cannot fall onto the thing while the time
    // passes.
    PastStartInvulnerability();
    Character c = MakeCharacter({0, 2});
    if (stompBox) StompBox(c, 0.05f);
    Steps(1);
    // The thing's top is at 0.5 and the feet start at 2, so no contact is due yet; this proves the
    // later loss comes from the landing.
    ASSERT_EQ(c.health->currentHealth, 3);

    // The result is not asserted, because the harmless cases never change health and simply run
    // out the 60 steps.
    StepUntil([&] { return c.health->currentHealth != 3; }, 60);
    // Both colliders enter, one a step or two after the other: still one hit
    // (and too soon for a knocked-up character to be back).
    Steps(10);
    EXPECT_EQ(c.health->currentHealth, k.healthAfter);
    if (k.healthAfter == 0) {
        EXPECT_FALSE(c.pm->enabled) << "the death disabled the movement";
    }
}

// Traps hurt only as triggers: the solid one leaves health at 3. A dethzone kills either way, and
// the last two tags show that an ordinary object does nothing. Seven tags, each with and without
// the box, make 14 runs.
INSTANTIATE_TEST_SUITE_P(Cases, TaggedContact,
                         ::testing::Combine(::testing::Values(TagCase{"turtle", false, 2}, TagCase{"Traps", true, 2},
                                                              TagCase{"Traps", false, 3},
                                                              TagCase{"dethzone", false, 0},
                                                              TagCase{"dethzone", true, 0},
                                                              TagCase{"Untagged", true, 3},
                                                              TagCase{"Ground", false, 3}),
                                            ::testing::Bool()));

} // namespace
} // namespace ct::test
