// Traps: the rock head's dashes and tag, the fire vent's delays, and the two
// spike balls' turns.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "level/PlayerHealth.h"
#include "mechanisms/FireTraps.h"
#include "mechanisms/RockHead.h"
#include "mechanisms/SpikeBall.h"
#include "mechanisms/SpikeBallControlled.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/PlayerMoovement.h"
#include "support/PrefabScene.h"

namespace ct::test {
namespace {

GameObject& Child(GameObject& o, const std::string& path) { return o.transform().Find(path)->gameObject(); }

class Traps : public PrefabScene {
protected:
    /// A stand-in for the character: a body tagged "Player" that a test moves about.
    GameObject& Visitor(Vector2 at) {
        GameObject& v = scene->CreateObject("Visitor");
        v.SetTag("Player");
        v.SetLayer(engine->project().LayerIndex("Player"));
        v.transform().SetPosition({at.x, at.y, 0});
        // Dynamic, floating: Box2D reports nothing between a kinematic body and scenery.
        auto* rb = v.AddComponent<Rigidbody2D>();
        rb->gravityScale = 0;
        rb->freezeRotation = true;
        auto* box = v.AddComponent<BoxCollider2D>();
        box->size = {0.8f, 1.6f};
        box->offset = {0, 0.8f};
        return v;
    }
    void MoveTo(GameObject& o, Vector2 at) {
        o.transform().SetPosition({at.x, at.y, 0});
        o.GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
        Steps(2);
    }
};

struct DashCase {
    const char* prefab;
    /// Where the visitor stands to arm it (in the zone, off the head's path), and where it goes to leave.
    Vector2 near, away;
    /// "Blend" after the first dash and after the second, and the axis of travel.
    float firstBlend, secondBlend;
    bool vertical;
};

class RockHeadDash : public Traps, public ::testing::WithParamInterface<DashCase> {};

TEST_P(RockHeadDash, DashesOnEntryStopsAtTheGroundAndReversesForTheNextEntry) {
    const DashCase& c = GetParam();
    GameObject& root = Spawn(c.prefab, {0, 0});
    GameObject& head = Child(root, "Head");
    RockHead& rock = *head.GetComponent<RockHead>();
    Animator& anim = *head.GetComponent<Animator>();
    auto axis = [&] { return c.vertical ? head.transform().position().y : head.transform().position().x; };
    Steps(5);
    const float rest = axis();
    EXPECT_FALSE(rock.detect) << "resting against its stop is no dash";
    EXPECT_TRUE(rock.isLeft);

    GameObject& v = Visitor(c.away);
    Steps(1);
    MoveTo(v, c.near);
    EXPECT_EQ(head.tag(), "dethzone");
    EXPECT_TRUE(rock.detect);
    for (int i = 0; i < 200 && rock.detect; ++i) Steps(1);
    EXPECT_FALSE(rock.detect);
    EXPECT_FLOAT_EQ(anim.GetFloat("Blend"), c.firstBlend);
    EXPECT_FALSE(anim.GetBool("hit"));
    EXPECT_FALSE(rock.isLeft);
    EXPECT_LT(axis(), rest - 3) << "it went down or left, all the way";
    EXPECT_EQ(head.tag(), "dethzone") << "deadly until the character leaves";
    EXPECT_TRUE(Log::CapturedContains("colllision"));

    // Staying inside does not dash it again.
    const float stopped = axis();
    Steps(30);
    EXPECT_NEAR(axis(), stopped, 0.01f);

    MoveTo(v, c.away);
    EXPECT_EQ(head.tag(), "Traps");
    EXPECT_FLOAT_EQ(anim.GetFloat("Blend"), 0);

    MoveTo(v, c.near);
    for (int i = 0; i < 200 && rock.detect; ++i) Steps(1);
    EXPECT_FLOAT_EQ(anim.GetFloat("Blend"), c.secondBlend);
    EXPECT_TRUE(rock.isLeft);
    EXPECT_NEAR(axis(), rest, 0.05f) << "back at its first stop";
}

INSTANTIATE_TEST_SUITE_P(
    Heads, RockHeadDash,
    ::testing::Values(DashCase{"prefabs/mechanisms/RockHead.json", {1.5f, 0}, {8, 0}, 0.23f, 0.45f, true},
                      DashCase{"prefabs/mechanisms/RockHeadSide.json", {-1, 1.9f}, {-12, 1.9f}, 0.85f, 0.95f, false}),
    [](const ::testing::TestParamInfo<DashCase>& info) { return std::string(info.param.vertical ? "Vertical" : "Horizontal"); });

TEST_F(Traps, LeavingMidDashStopsThePushAndDisarms) {
    GameObject& root = Spawn("prefabs/mechanisms/RockHead.json", {0, 0});
    GameObject& head = Child(root, "Head");
    RockHead& rock = *head.GetComponent<RockHead>();
    GameObject& v = Visitor({8, 0});
    Steps(2);
    MoveTo(v, {1.5f, 0});
    MoveTo(v, {8, 0});
    EXPECT_FALSE(rock.detect);
    EXPECT_EQ(head.tag(), "Traps");
    const float vy = head.GetComponent<Rigidbody2D>()->velocity().y;
    Steps(3);
    // No more impulses: the speed it had stays (no gravity), it does not grow.
    EXPECT_NEAR(head.GetComponent<Rigidbody2D>()->velocity().y, vy, 0.01f);
    // It coasts to the ground, where the dash ends as any: the side it struck, "hit" off, turned round.
    for (int i = 0; i < 300 && rock.isLeft; ++i) Steps(1);
    EXPECT_FALSE(rock.isLeft);
    EXPECT_FLOAT_EQ(head.GetComponent<Animator>()->GetFloat("Blend"), 0.23f);
    EXPECT_FALSE(head.GetComponent<Animator>()->GetBool("hit"));
}

TEST_F(Traps, TheArmedRockHeadKillsTheCharacterItHits) {
    Block("Floor", {0, -0.5f}, {40, 1});
    GameObject& root = Spawn("prefabs/mechanisms/RockHeadSide.json", {0, 0});
    GameObject& c = Character({-4.2f, 0});
    Steps(2);
    Moves(c).horizontalMoove = 7;  // runs into the zone; the head dashes at it
    for (int i = 0; i < 100 && Health(c).currentHealth > 0; ++i) Steps(1);
    EXPECT_EQ(Health(c).currentHealth, 0);
    EXPECT_EQ(Child(root, "Head").tag(), "dethzone");
}

struct FireCase {
    const char* name;
    float stay;
    bool lights;
};

class FireVent : public Traps, public ::testing::WithParamInterface<FireCase> {};

TEST_P(FireVent, LightsDelayAfterTheArrivalAndGoesOutDelayAfterTheDeparture) {
    const FireCase& c = GetParam();
    GameObject& vent = Spawn("prefabs/mechanisms/FireTrap.json", {0, 0});
    GameObject& fire = Child(vent, "Fire");
    Animator& anim = *vent.GetComponent<Animator>();
    GameObject& v = Visitor({5, 1});
    Steps(2);
    MoveTo(v, {0, 1.05f});  // on the grate
    const float arrived = Now();
    EXPECT_TRUE(anim.GetBool("hit"));
    bool litEver = false;
    float litAt = -1;
    while (Now() < arrived + c.stay) {
        Steps(1);
        if (fire.activeSelf() && litAt < 0) litAt = Now() - arrived;
        litEver = litEver || fire.activeSelf();
    }
    MoveTo(v, {5, 1});
    const float left = Now();
    float outAt = -1;
    while (Now() < left + 2) {
        Steps(1);
        litEver = litEver || fire.activeSelf();
        if (litEver && !fire.activeSelf() && outAt < 0) outAt = Now() - left;
    }
    EXPECT_EQ(litEver, c.lights);
    if (c.lights) {
        EXPECT_NEAR(litAt, 1, 0.05f);
        EXPECT_NEAR(outAt, 1, 0.05f);
    }
    EXPECT_FALSE(fire.activeSelf());
    EXPECT_FALSE(anim.GetBool("hit"));
}

INSTANTIATE_TEST_SUITE_P(Stays, FireVent,
                         ::testing::Values(FireCase{"OffWithinTheDelayNeverLights", 0.6f, false},
                                           FireCase{"StayingLightsIt", 1.6f, true}),
                         [](const ::testing::TestParamInfo<FireCase>& info) { return std::string(info.param.name); });

TEST_F(Traps, TheFireHurtsTheCharacterStandingOnTheVent) {
    Block("Floor", {0, -0.5f}, {40, 1});
    Spawn("prefabs/mechanisms/FireTrap.json", {0, 0});
    GameObject& c = Character({0, 1.2f});
    Seconds(0.9f);
    EXPECT_EQ(Health(c).currentHealth, 3);
    Seconds(0.3f);
    EXPECT_EQ(Health(c).currentHealth, 2);
}

TEST_F(Traps, SpikeBallsSwingWithTheGameClock) {
    GameObject& ball = Spawn("prefabs/mechanisms/SpikeBall.json", {0, 10});
    SpikeBall& swing = *ball.GetComponent<SpikeBall>();
    swing.deviation = 30;
    struct Row {
        int steps;
        float angle;
    };
    // The step at n x 0.02 s of game time applies sin(n x 0.02) x 30.
    const Row rows[] = {{1, 0.f}, {79, 30 * std::sin(1.56f)}, {236, 30 * std::sin(4.70f)}};
    int done = 0;
    for (const Row& r : rows) {
        Steps(r.steps - done);
        done = r.steps;
        EXPECT_NEAR(swing.angle, r.angle, 0.02f) << r.steps;
        EXPECT_NEAR(ball.transform().rotation().ScreenAngle(), r.angle, 0.02f) << r.steps;
    }
    EXPECT_NEAR(swing.angle, -30, 0.01f);
}

TEST_F(Traps, AControlledSpikeBallTurnsAtItsStepAndStopsExactlyOnTheGoal) {
    GameObject& ball = Spawn("prefabs/mechanisms/SpikeBallControlled.json", {0, 10});
    SpikeBallControlled& turn = *ball.GetComponent<SpikeBallControlled>();
    turn.step = 90;
    turn.target = Quaternion::Euler(0, 0, 90);
    turn.deviation = Quaternion::Euler(0, 0, 0.5f);
    ball.transform().SetRotation(Quaternion::Identity());
    Steps(1);
    EXPECT_NEAR(ball.transform().rotation().ScreenAngle(), 1.8f, 0.01f);
    int steps = 1;
    while (!(ball.transform().rotation() == turn.target) && steps < 100) {
        Steps(1);
        ++steps;
    }
    EXPECT_EQ(steps, 50);
    Steps(10);
    EXPECT_TRUE(ball.transform().rotation() == turn.target) << "stays on the goal";

    // Back toward a goal within one step's reach: exactly on it at once.
    turn.directionPlus = false;
    ball.transform().SetRotation(Quaternion::Euler(0, 0, 1.5f));
    Steps(1);
    EXPECT_TRUE(ball.transform().rotation() == turn.deviation);
}

TEST_F(Traps, AControlledSpikeBallRunsItsTrackAndBackOnItsAnimator) {
    // The prefab's animator switches the goal every 4 s of its loop; a slower animator rests longer at each end.
    GameObject& ball = Spawn("prefabs/mechanisms/SpikeBallControlled.json", {0, 10});
    GameObject& slow = Spawn("prefabs/mechanisms/SpikeBallControlled.json", {20, 10});
    slow.GetComponent<Animator>()->speed = 0.5f;
    struct Row {
        float at;
        float angle, slowAngle;
    };
    // 140 degrees at 45 a second take 3.1 s, so each row finds both balls resting at an end.
    const Row rows[] = {{3.9f, 70, 70}, {7.9f, -70, 70}, {11.9f, 70, -70}, {15.9f, -70, -70}};
    for (const Row& r : rows) {
        Seconds(r.at - Now());
        EXPECT_NEAR(ball.transform().rotation().ScreenAngle(), r.angle, 0.05f) << r.at;
        EXPECT_NEAR(slow.transform().rotation().ScreenAngle(), r.slowAngle, 0.05f) << r.at;
    }
    // +70 carries the ball to the right of where the chain is fastened, 3.5 sin 70 along.
    Seconds(19.9f - Now());
    EXPECT_NEAR(Child(ball, "Ball").transform().position().x, 3.289f, 0.01f);
    EXPECT_NEAR(Child(ball, "Ball").transform().position().y, 10 - 1.197f, 0.01f);
}

} // namespace
} // namespace ct::test
