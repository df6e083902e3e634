// Platforms with the real character on them: riding a levitating platform and
// jumping off, a falling platform's drop and return, the jump pad's launch and
// the rotating platform's rate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "level/PlayerHealth.h"
#include "mechanisms/FallingPlatform.h"
#include "mechanisms/Jumper.h"
#include "mechanisms/LevitatingPlatform.h"
#include "mechanisms/RotationPlatform.h"
#include "platform/anim/Animator.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/PlayerMoovement.h"
#include "support/PrefabScene.h"

namespace ct::test {
namespace {

GameObject& Child(GameObject& o, const std::string& path) { return o.transform().Find(path)->gameObject(); }

class Platforms : public PrefabScene {
protected:
    /// Steps until the character stands on something (at most `limit` steps).
    bool Land(GameObject& c, int limit = 200) {
        for (int i = 0; i < limit; ++i) {
            Steps(1);
            if (Moves(c).isGround && Body(c).velocity().y <= 0.01f) return true;
        }
        return false;
    }
};

TEST_F(Platforms, ALevitatingPlatformCarriesTheCharacterToItsTurningPointAndLetsItJumpOff) {
    Block("Floor", {0, -0.5f}, {80, 1});
    GameObject& root = Spawn("prefabs/mechanisms/LevitatingPlatform.json", {0, 3});
    GameObject& platform = Child(root, "Platform");
    GameObject& c = Character({0, 3.1f});
    ASSERT_TRUE(Land(c));
    Steps(2);  // the landing's contact is heard after the step that made it
    EXPECT_EQ(c.transform().parent(), &platform.transform());

    // Carried along: its place on the platform holds while the platform goes 6 units and back.
    const float offset = c.transform().position().x - platform.transform().position().x;
    float farthest = 0;
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        farthest = std::max(farthest, platform.transform().position().x);
        EXPECT_NEAR(c.transform().position().x - platform.transform().position().x, offset, 0.02f) << "step " << i;
        EXPECT_NEAR(c.transform().position().y, 3.05f, 0.06f) << "step " << i;
    }
    // Within changeTarget (0.1) of a point counts as there: it turns short of it.
    EXPECT_NEAR(farthest, 6, 0.1f) << "the ride went through the turning point";
    EXPECT_LT(platform.transform().position().x, 6);
    EXPECT_EQ(c.transform().parent(), &platform.transform());

    // A jump off leaves it at the top level of the scene.
    Moves(c).MakeJump();
    Steps(15);
    EXPECT_EQ(c.transform().parent(), nullptr);
    EXPECT_GT(c.transform().position().y, 4.5f);
}

TEST_F(Platforms, AFallingPlatformDropsAfterItsDelayThroughTheGroundAndReturnsOnLayer6) {
    Block("Floor", {0, -0.5f}, {80, 1});
    GameObject& holder = scene->CreateObject("Holder");
    GameObject& fp = Spawn("prefabs/mechanisms/FallingPlatform.json", {0, 3});
    fp.transform().SetParent(&holder.transform());
    FallingPlatform& falling = *fp.GetComponent<FallingPlatform>();
    GameObject& c = Character({0, 3.6f});
    ASSERT_TRUE(Land(c));
    const float landed = Now();
    EXPECT_EQ(fp.layer(), 6);

    // Still in place just before the delay; dynamic on layer 8 just after it.
    while (Now() < landed + 0.9f) Steps(1);
    EXPECT_EQ(Body(fp).bodyType, RigidbodyType2D::Static);
    EXPECT_FLOAT_EQ(fp.transform().position().y, 3);
    float fell = 0;
    while (Now() < landed + 1.05f) {
        Steps(1);
        if (fell == 0 && Body(fp).bodyType == RigidbodyType2D::Dynamic) fell = Now();
    }
    EXPECT_EQ(Body(fp).bodyType, RigidbodyType2D::Dynamic);
    EXPECT_FLOAT_EQ(Body(fp).mass, 500);
    EXPECT_FLOAT_EQ(Body(fp).gravityScale, 2);
    EXPECT_EQ(fp.layer(), 8);
    EXPECT_TRUE(fp.GetComponent<Animator>()->GetBool("fall"));

    // Through the character and the floor; the character, let go, is under the platform's parent.
    Seconds(1.5f);
    EXPECT_LT(fp.transform().position().y, -3) << "fell through the floor";
    EXPECT_EQ(c.transform().parent(), &holder.transform());
    EXPECT_NEAR(c.transform().position().y, 0, 0.1f) << "the character fell to the floor";

    // Back 5 s after the fall began: static, without gravity, on layer 6, "appearing" for 0.2 s.
    while (Now() < fell + 5 + 0.01f) Steps(1);
    EXPECT_EQ(Body(fp).bodyType, RigidbodyType2D::Static);
    EXPECT_FLOAT_EQ(Body(fp).gravityScale, 0);
    EXPECT_EQ(fp.layer(), 6);
    EXPECT_EQ(fp.transform().position(), Vector3(0, 3, 0));
    EXPECT_TRUE(fp.GetComponent<Animator>()->GetBool("appearing"));
    Seconds(0.25f);
    EXPECT_FALSE(fp.GetComponent<Animator>()->GetBool("appearing"));
    EXPECT_EQ(falling.startPos, Vector2(0, 3));
}

TEST_F(Platforms, EveryLandingOnAFallingPlatformSchedulesItsOwnFallAndReturn) {
    GameObject& fp = Spawn("prefabs/mechanisms/FallingPlatform.json", {0, 3});
    FallingPlatform& falling = *fp.GetComponent<FallingPlatform>();
    GameObject& hero = scene->CreateObject("Hero");
    hero.SetTag("Player");
    Collision2D landing;
    landing.gameObject = &hero;
    Steps(1);
    const float t0 = Now();
    falling.OnCollisionEnter(landing);
    Seconds(0.5f);
    falling.OnCollisionEnter(landing);

    // Returns at 6 s and again at 6.5 s, each one restarting "appearing".
    Animator& anim = *fp.GetComponent<Animator>();
    int returns = 0;
    bool wasAppearing = false;
    std::vector<float> at;
    while (Now() < t0 + 7.5f) {
        Steps(1);
        const bool a = anim.GetBool("appearing");
        if (a && !wasAppearing) at.push_back(Now() - t0);
        returns += a && !wasAppearing;
        wasAppearing = a;
    }
    ASSERT_EQ(returns, 2);
    // Delayed calls come due in the frame's delayed-call pass: within a step or two of a 0.02 s frame.
    EXPECT_NEAR(at[0], 6, 0.05f);
    EXPECT_NEAR(at[1], 6.5f, 0.05f);
    EXPECT_EQ(fp.layer(), 6);
    EXPECT_EQ(fp.transform().position(), Vector3(0, 3, 0));
}

struct PadCase {
    float jumpForce;
};

class JumpPad : public Platforms, public ::testing::WithParamInterface<PadCase> {};

TEST_P(JumpPad, AddsJumpForceToTheUpwardSpeedAndLaunchesToItsHeight) {
    const float j = GetParam().jumpForce;
    Block("Floor", {0, -0.5f}, {80, 1});
    GameObject& pad = Spawn("prefabs/mechanisms/JumpPad.json", {0, 0});
    pad.GetComponent<Jumper>()->jumpForce = j;
    // Dropped from just above the pad's top (0.7).
    GameObject& c = Character({0, 0.8f});
    float before = 0, top = 0;
    bool launched = false;
    for (int i = 0; i < 200; ++i) {
        const float vy = Body(c).velocity().y;
        Steps(1);
        if (!launched && Body(c).velocity().y > 1) {
            launched = true;
            before = vy;
            EXPECT_TRUE(pad.GetComponent<Animator>()->GetBool("go"));
            // The contact ends the falling; the pad's push is all of the new speed.
            EXPECT_NEAR(Body(c).velocity().y, j, 1.2f);
        }
        top = std::max(top, c.transform().position().y);
    }
    ASSERT_TRUE(launched);
    EXPECT_LT(before, 0);
    // Gravity 9.81 x 5 brings jumpForce units a second to rest jumpForce^2 / (2 x 49.05) above the pad.
    const float rise = j * j / (2 * 9.81f * 5);
    EXPECT_NEAR(top - 0.7f, rise, 0.12f * rise + 0.1f);
    EXPECT_FALSE(pad.GetComponent<Animator>()->GetBool("go")) << "off again once the character has left";
}

INSTANTIATE_TEST_SUITE_P(Forces, JumpPad, ::testing::Values(PadCase{14}, PadCase{20}, PadCase{26}));

TEST_F(Platforms, TheJumpPadAddsItsImpulseToTheSpeedTheCharacterHas) {
    GameObject& pad = Spawn("prefabs/mechanisms/JumpPad.json", {0, 0});
    Jumper& jumper = *pad.GetComponent<Jumper>();
    jumper.jumpForce = 500;
    GameObject& c = Character({20, 20});
    Body(c).gravityScale = 0;
    Steps(1);
    Body(c).SetVelocity({0, -3});
    Collision2D touch;
    touch.gameObject = &c;
    touch.rigidbody = &Body(c);
    jumper.OnCollisionEnter(touch);
    // Box2D caps travel at 100 units a second: the body reads the full sum until it steps.
    EXPECT_NEAR(Body(c).velocity().y, 497, 0.01f);
    // The capsule and the stomp box touching in one step launch it once.
    jumper.OnCollisionEnter(touch);
    EXPECT_NEAR(Body(c).velocity().y, 497, 0.01f);
}

TEST_F(Platforms, ARotatingPlatformTurnsItsRatePerPhysicsStep) {
    GameObject& rp = Spawn("prefabs/mechanisms/RotatingPlatform.json", {0, 0});
    rp.GetComponent<RotationPlatform>()->rotationSpeed = 2;
    Steps(1);
    const float start = rp.transform().rotation().ScreenAngle();
    Seconds(0.5f);  // 25 steps
    EXPECT_NEAR(rp.transform().rotation().ScreenAngle() - start, 50, 0.01f);
    Seconds(0.2f);
    EXPECT_NEAR(rp.transform().rotation().ScreenAngle() - start, 70, 0.01f);
}

} // namespace
} // namespace ct::test
