// PlayerMoovement's physics step in a real physics world: ground and wall
// tests, jumps and the jump buffer, wall slides, the fall clamp, turning, and
// riding ground it stands on.
#include <algorithm>
#include <cmath>

#include "PlayerScene.h"
#include "platform/anim/Animator.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "player/EventCheck.h"
#include "player/MobileInput.h"
#include "player/PlayerMoovement.h"

namespace ct::test {
namespace {

// Adds touch controls to the player scene, so that tests can press buttons as well as set the
// movement fields directly.
class Movement : public PlayerScene {
protected:
    /// A touch-control handler driving `c`, without a level manager.
    template <class Handler> Handler& Controls(const Character& c) {
        Handler* h = scene->CreateObject("Controls").AddComponent<Handler>();
        // Set by hand, because no level manager is there to hand the character over.
        h->pm = c.pm;
        return *h;
    }
};

TEST_F(Movement, StandingStillKeepsBothJumpsAndNoDust) {
    Floor();
    Character c = MakeCharacter({0, 0.02f});
    // Left active on purpose: the movement itself has to switch it off.
    GameObject& dust = scene->CreateObject("RunDust");
    c.pm->runEffect = &dust;

    float highest = 0;
    // The peak is tracked over all the steps, as a jump that had already landed again would not
    // show in the final position.
    for (int i = 0; i < 40; ++i) {
        Steps(1);
        highest = std::max(highest, c.object->transform().position().y);
    }

    EXPECT_TRUE(c.pm->isGround);
    EXPECT_EQ(c.pm->jumpAmount, 2);
    EXPECT_FALSE(c.pm->isJump);
    EXPECT_FALSE(dust.activeSelf());
    EXPECT_FLOAT_EQ(c.anim->GetFloat("speed"), 0);
    EXPECT_FALSE(c.anim->GetBool("isJump"));
    // No press yet: landing must not look like a buffered jump.
    EXPECT_LT(highest, 0.1f) << "the character jumped by itself";
}

TEST_F(Movement, RunningFollowsTheCommandAndRaisesDust) {
    Floor();
    Character c = MakeCharacter({0, 0.02f});
    GameObject& dust = scene->CreateObject("RunDust");
    dust.SetActive(false);
    c.pm->runEffect = &dust;
    Steps(5);

    c.pm->horizontalMoove = 7;
    Steps(50);

    EXPECT_FLOAT_EQ(c.rb->velocity().x, 7);
    // 50 steps of 0.02 s at speed 7 make 7 units; the 0.2 leaves room for the start.
    EXPECT_NEAR(c.object->transform().position().x, 7 * 50 * 0.02f, 0.2f);
    EXPECT_TRUE(dust.activeSelf());
    EXPECT_FLOAT_EQ(c.anim->GetFloat("speed"), 7);

    c.pm->horizontalMoove = 0;
    // One step is enough, because each step sets the horizontal speed from the command instead of
    // slowing down to it.
    Steps(1);
    EXPECT_FLOAT_EQ(c.rb->velocity().x, 0) << "no sliding on: the step sets the speed";
    EXPECT_FALSE(dust.activeSelf());
}

// Follows jumpAmount from 2 to 1 to 0. Each accepted press sets the speed to 19 at once, before a
// step runs, and only the second sets doubleJump.
TEST_F(Movement, GroundJumpThenAirJumpThenNothing) {
    Floor();
    Character c = MakeCharacter({0, 0.02f});
    GameObject& puff = EffectTemplate("JumpPuff");
    c.pm->jumpEffect = Template(&puff);
    MobileInput& input = Controls<MobileInput>(c);
    Steps(10);

    input.MakeJump();
    EXPECT_EQ(c.pm->jumpAmount, 1);
    EXPECT_FLOAT_EQ(c.rb->velocity().y, 19);
    EXPECT_FALSE(c.anim->GetBool("doubleJump"));
    // 0.24 s of flight carries the feet clear of the ground test, so the next press is a real air
    // jump.
    Steps(12);
    ASSERT_FALSE(c.pm->isGround);
    ASSERT_EQ(c.pm->jumpAmount, 1) << "leaving the ground must not refill the jumps";

    input.MakeJump();
    EXPECT_EQ(c.pm->jumpAmount, 0);
    EXPECT_FLOAT_EQ(c.rb->velocity().y, 19);
    EXPECT_TRUE(c.anim->GetBool("doubleJump"));
    EXPECT_EQ(Copies("JumpPuff"), 2);

    Steps(5);
    // Gravity has changed the speed since the last press, so the third is checked against the
    // current value, not against 19.
    const Vector2 before = c.rb->velocity();
    input.MakeJump();
    EXPECT_EQ(c.pm->jumpAmount, 0);
    EXPECT_EQ(c.rb->velocity(), before) << "a third press changes nothing";
    EXPECT_EQ(Copies("JumpPuff"), 2);
}

TEST_F(Movement, JumpPuffSpawnsBelowTheCharacter) {
    Floor();
    Character c = MakeCharacter({3, 0.02f});
    GameObject& puff = EffectTemplate("JumpPuff");
    c.pm->jumpEffect = Template(&puff);
    Steps(10);
    const Vector3 at = c.object->transform().position();

    c.pm->MakeJump();

    GameObject* copy = nullptr;
    // Copies share the template's name, so the template is left out by address.
    for (const auto& o : scene->objects())
        if (o->name == "JumpPuff" && o.get() != &puff) copy = o.get();
    ASSERT_NE(copy, nullptr);
    EXPECT_NEAR(copy->transform().position().x, at.x, 1e-4f);
    EXPECT_NEAR(copy->transform().position().y, at.y - 0.35f, 1e-4f);
    EXPECT_FLOAT_EQ(copy->transform().position().z, 0);
}

// A press in the air with both jumps spent still jumps if the character lands
// within the buffer after it; EventCheck's press is not remembered.
struct BufferCase {
    // Seconds between the press and the touch-down measured beforehand.
    float pressBeforeLanding;
    bool eventCheck;
    bool jumpsOnLanding;
};

// Runs the same drop twice, first to time the landing and then to press at a chosen moment before
// it.
class JumpBuffer : public Movement, public ::testing::WithParamInterface<BufferCase> {
protected:
    Character Drop() {
        Floor();
        Character c = MakeCharacter({0, 6});
        // With no jumps left the press cannot act in the air, so a jump afterwards can come only
        // from the buffer.
        c.pm->jumpAmount = 0;
        return c;
    }
};

TEST_P(JumpBuffer, PressBeforeTouchDown) {
    const BufferCase& k = GetParam();

    // First find when this drop lands: the run is deterministic.
    float start = Now();
    Character probe = Drop();
    ASSERT_TRUE(StepUntil([&] { return probe.pm->isGround; }));
    const float landsAfter = Now() - start;

    // The second drop starts in an empty scene, without the first floor and character; the pointer
    // must be renewed, as the helpers build into it.
    scene = &engine->NewEmptyScene();
    start = Now();
    Character c = Drop();
    // The small margin absorbs rounding in the time sums, which could otherwise delay the press by
    // a whole step.
    ASSERT_TRUE(StepUntil([&] { return Now() - start >= landsAfter - k.pressBeforeLanding - 1e-4f; }));
    ASSERT_FALSE(c.pm->isGround);
    if (k.eventCheck)
        Controls<EventCheck>(c).MakeJump();
    else
        Controls<MobileInput>(c).MakeJump();
    ASSERT_EQ(c.pm->jumpAmount, 0) << "nothing happens in the air";

    ASSERT_TRUE(StepUntil([&] { return c.pm->isGround; }));
    Steps(2);
    // Landing refills the jumps to 2 and a remembered press uses one, leaving 1 and a high upward
    // speed. Without it the count stays at 2 and the character rests.
    if (k.jumpsOnLanding) {
        EXPECT_EQ(c.pm->jumpAmount, 1);
        EXPECT_GT(c.rb->velocity().y, 10);
    } else {
        EXPECT_EQ(c.pm->jumpAmount, 2);
        EXPECT_NEAR(c.rb->velocity().y, 0, 1);
    }
}

// A press 0.3 s ahead still counts and one 0.42 s ahead does not, so the buffer ends between them.
// The last case repeats 0.1 s with the handler whose press is not remembered.
INSTANTIATE_TEST_SUITE_P(Cases, JumpBuffer,
                         ::testing::Values(BufferCase{0.1f, false, true}, BufferCase{0.3f, false, true},
                                           BufferCase{0.42f, false, false}, BufferCase{0.1f, true, false}));

// Falling beside a wall: faster than wallSlideSpeed clamps the fall and refills
// the jumps; the ray only looks the way the character faces.
struct SlideCase {
    // Downward speed given before the step, as a positive number; vyAfterStep is signed, negative
    // meaning down.
    float fallSpeed;
    bool faceTheWall;
    bool slides;
    float vyAfterStep;
};

class WallSlide : public Movement, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(WallSlide, OneStepBesideTheWall) {
    const SlideCase& k = GetParam();
    Floor();
    // Its left face at x = 0.6; the character's right side at 0.55.
    Block("Wall", {1.1f, 10}, {1, 20});
    // The gap to the wall is only 0.05, so the wall is in reach of the ray without the two
    // touching.
    Character c = MakeCharacter({0.15f, 6});
    GameObject& dust = scene->CreateObject("WallDust");
    dust.SetActive(false);
    c.pm->wallEffect = &dust;
    Steps(1);
    // Turning away points the ray to the open side, so the same fall must find no wall.
    if (!k.faceTheWall) c.pm->FlipCharacter();
    c.pm->jumpAmount = 0;

    c.rb->SetVelocity({0, -k.fallSpeed});
    // Drops the record of the first step, so that exactly one velocity belongs to the step under
    // test.
    c.recorder->velocities.clear();
    Steps(1);

    ASSERT_EQ(c.recorder->velocities.size(), 1u);
    const Vector2 v = c.recorder->velocities.back();
    EXPECT_EQ(c.pm->isWall, k.faceTheWall);
    EXPECT_FLOAT_EQ(v.y, k.vyAfterStep);
    // The count was set to 0 above, so 2 shows that the slide refilled it.
    EXPECT_EQ(c.pm->jumpAmount, k.slides ? 2 : 0);
    EXPECT_EQ(c.anim->GetBool("isWallJump"), k.slides);
    EXPECT_EQ(dust.activeSelf(), k.faceTheWall) << "wall dust shows whenever it is on the wall and falling";
    if (k.slides) {
        EXPECT_FLOAT_EQ(v.x, 0);
    }
}

// Falls of 12 and 4.5 are both held at 4. A fall of 3 is already slower, so it keeps its speed and
// gives no jumps back although the wall is found. Facing away, 12 stays 12.
INSTANTIATE_TEST_SUITE_P(Cases, WallSlide,
                         ::testing::Values(SlideCase{12, true, true, -4}, SlideCase{4.5f, true, true, -4},
                                           SlideCase{3, true, false, -3}, SlideCase{12, false, false, -12}));

TEST_F(Movement, WallJumpsClimbAWall) {
    Floor();
    Block("Wall", {1.1f, 20}, {1, 40});
    Character c = MakeCharacter({0.15f, 0.02f});
    Steps(5);
    // Jump whenever the slide has given the jumps back: the way up a shaft.
    for (int i = 0; i < 300; ++i) {
        // A count of 2 comes only from the ground or a slide, so air jumps are never used for the
        // climb.
        if (c.pm->jumpAmount == 2) c.pm->MakeJump();
        // Keeps pushing towards the wall, so that after each jump the character is beside it again
        // when it starts to fall.
        c.pm->horizontalMoove = 7;
        Steps(1);
    }
    EXPECT_GT(c.object->transform().position().y, 10) << "jumping off the wall never gained height";
}

// The fall is held at 21 once it passes 20.
struct ClampCase {
    // Velocity before the step and as recorded in it; negative is down.
    float vy;
    float afterMoove;
};

// Uses a character without floor or walls, so that neither landing nor sliding changes the fall.
class FallClamp : public Movement, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(FallClamp, HeldAtTwentyOne) {
    Character c = MakeCharacter({0, 50});
    Steps(1);
    c.rb->SetVelocity({0, GetParam().vy});
    c.recorder->velocities.clear();
    Steps(1);
    ASSERT_EQ(c.recorder->velocities.size(), 1u);
    EXPECT_FLOAT_EQ(c.recorder->velocities[0].y, GetParam().afterMoove);
}

// -20 is not past the limit and stays. -20.5 is, and becomes -21, so the clamp sets a fixed speed
// and can even quicken a fall slightly.
INSTANTIATE_TEST_SUITE_P(Cases, FallClamp,
                         ::testing::Values(ClampCase{-19, -19}, ClampCase{-20, -20}, ClampCase{-20.5f, -21},
                                           ClampCase{-60, -21}));

TEST_F(Movement, LongFallNeverPassesTwentyOneAndLandsWithOnePuff) {
    Floor();
    Character c = MakeCharacter({0, 30});
    GameObject& land = EffectTemplate("LandPuff");
    c.pm->fallEffect = Template(&land);

    ASSERT_TRUE(StepUntil([&] { return c.pm->isGround; }, 1000));
    // Another 0.8 s on the ground, in which a repeated landing effect would show up as a second
    // copy.
    Steps(40);

    float fastest = 0;
    // Falling speeds are negative, so the fastest fall is the minimum.
    for (const Vector2& v : c.recorder->velocities) fastest = std::min(fastest, v.y);
    EXPECT_FLOAT_EQ(fastest, -21);
    ASSERT_EQ(Copies("LandPuff"), 1);
    for (const auto& o : scene->objects())
        if (o->name == "LandPuff" && o.get() != &land) {
            // Accepts heights from -0.6 to -0.44, since the landing may be noticed while the feet
            // are still a little above the floor.
            EXPECT_NEAR(o->transform().position().y, -0.6f + 0.08f, 0.08f);
        }
    EXPECT_FALSE(c.pm->isJumpEffect);
}

// Turning by the move buttons: a press the other way turns first.
struct TurnCase {
    // Buttons in the order pressed, L for left and R for right.
    const char* presses;
    bool isRight;
    float rightX;
    float horizontal;
};

class Turning : public Movement, public ::testing::WithParamInterface<TurnCase> {};

// No step runs between the presses, so the facing and the command must change in the button calls
// themselves.
TEST_P(Turning, MoveButtonsTurnOnlyOnAChangeOfDirection) {
    const TurnCase& k = GetParam();
    Floor();
    Character c = MakeCharacter({0, 0.02f});
    MobileInput& input = Controls<MobileInput>(c);
    Steps(2);
    for (const char* p = k.presses; *p; ++p) {
        if (*p == 'L') input.MooveLeft();
        if (*p == 'R') input.MooveRight();
    }
    EXPECT_EQ(c.pm->isRight, k.isRight);
    EXPECT_EQ(c.pm->ISRight(), k.isRight);
    // A character turned about y has its right axis at -1 in x, while its up axis stays at 1.
    EXPECT_NEAR(c.object->transform().Right().x, k.rightX, 1e-5f);
    EXPECT_FLOAT_EQ(c.pm->horizontalMoove, k.horizontal);
    EXPECT_NEAR(c.object->transform().Up().y, 1, 1e-5f) << "the turn is about y only";
}

INSTANTIATE_TEST_SUITE_P(Cases, Turning,
                         ::testing::Values(TurnCase{"R", true, 1, 7}, TurnCase{"L", false, -1, -7},
                                           TurnCase{"LL", false, -1, -7}, TurnCase{"LR", true, 1, 7},
                                           TurnCase{"RRL", false, -1, -7}));

TEST_F(Movement, StopAndReleaseClearTheCommand) {
    Floor();
    Character c = MakeCharacter({0, 0.02f});
    MobileInput& input = Controls<MobileInput>(c);
    input.MooveLeft();
    // Set directly rather than by a jump, so that only the release can clear it before the check.
    c.pm->isJump = true;
    input.StopCharacter();
    input.StopJump();
    EXPECT_FLOAT_EQ(c.pm->horizontalMoove, 0);
    EXPECT_FALSE(c.pm->isJump);
    EXPECT_FALSE(c.pm->isRight) << "stopping does not turn back";
}

// The command holds a signed speed: adding 10 to a run speed of 20 turns -20 into -30, and taking
// it off again restores -20. A command of 0 has no direction to keep and stays 0.
TEST_F(Movement, BoostSpeedKeepsTheDirectionOfARunningCharacter) {
    Character c = MakeCharacter({0, 5});
    c.pm->runSpeed = 20;
    c.pm->horizontalMoove = -20;
    c.pm->BoostSpeed(10);
    EXPECT_FLOAT_EQ(c.pm->runSpeed, 30);
    EXPECT_FLOAT_EQ(c.pm->horizontalMoove, -30);
    c.pm->BoostSpeed(-10);
    EXPECT_FLOAT_EQ(c.pm->horizontalMoove, -20);

    c.pm->horizontalMoove = 0;
    c.pm->BoostSpeed(10);
    EXPECT_FLOAT_EQ(c.pm->runSpeed, 30);
    EXPECT_FLOAT_EQ(c.pm->horizontalMoove, 0) << "standing still only the speed changes";
}

// Ground tagged "Ground" carries the character; in the air it is taken to the
// top of its own hierarchy, which frees it only from ground under another object.
struct RideCase {
    // Whether the platform has a parent object; this decides where the character goes on leaving
    // it.
    bool platformUnderAGroup;
    bool keptWhileAirborne;
    bool stompBox;  // the templates' feet box, which alone touches the platform
};

class Riding : public Movement, public ::testing::WithParamInterface<RideCase> {};

TEST_P(Riding, MovingGroundCarriesTheCharacter) {
    const RideCase& k = GetParam();
    GameObject* group = k.platformUnderAGroup ? &scene->CreateObject("Platforms") : nullptr;
    // Under a group the top of the character's hierarchy is the group, so a jump moves it there.
    // Without one the top is the platform itself, so it stays attached in the air.
    GameObject& platform = scene->CreateObject("Platform", group ? &group->transform() : nullptr);
    platform.SetLayer(kGround);
    platform.SetTag("Ground");
    // Half of the 0.5 height puts the top surface at y 0, and the character drops onto it from
    // 0.3.
    platform.transform().SetPosition({0, -0.25f});
    Rigidbody2D* body = platform.AddComponent<Rigidbody2D>();
    body->bodyType = RigidbodyType2D::Kinematic;
    platform.AddComponent<BoxCollider2D>()->size = {6, 0.5f};
    Character c = MakeCharacter({0, 0.3f});
    if (k.stompBox) AddStompBox(c, 0.05f);

    ASSERT_TRUE(StepUntil([&] { return c.object->transform().parent() != nullptr; }));
    EXPECT_EQ(c.object->transform().parent(), &platform.transform());

    body->SetVelocity({2, 0});
    // Two steps let the carried motion settle before the distance between the two is taken as the
    // reference.
    Steps(2);
    const float offset = c.object->transform().position().x - platform.transform().position().x;
    Steps(50);
    // 2 + 50 steps of 0.02 s at speed 2 make 2.08 units.
    EXPECT_NEAR(platform.transform().position().x, 52 * 0.02f * 2, 0.01f);
    EXPECT_NEAR(c.object->transform().position().x - platform.transform().position().x, offset, 0.05f)
        << "the character stayed behind the platform";

    c.pm->MakeJump();
    ASSERT_TRUE(StepUntil([&] { return !c.pm->isGround; }));
    Steps(1);
    // Each case with keptWhileAirborne false must also have a group, as its pointer is
    // dereferenced here.
    Transform* expected = k.keptWhileAirborne ? &platform.transform() : &group->transform();
    EXPECT_EQ(c.object->transform().parent(), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Riding,
                         ::testing::Values(RideCase{true, false, false}, RideCase{false, true, false},
                                           RideCase{true, false, true}, RideCase{false, true, true}));

// The counterpart to Riding: the ground is found, yet the character keeps no parent.
TEST_F(Movement, PlainGroundDoesNotAdoptTheCharacter) {
    Floor();
    Character c = MakeCharacter({0, 0.3f});
    Steps(30);
    EXPECT_TRUE(c.pm->isGround);
    EXPECT_EQ(c.object->transform().parent(), nullptr);
}

TEST_F(Movement, DisabledItStopsSteering) {
    Floor();
    Character c = MakeCharacter({0, 0.02f});
    Steps(5);
    c.pm->horizontalMoove = 7;
    Steps(5);
    c.pm->SetEnabled(false);
    // The opposite command would turn 7 into -7 within one step if the movement still ran.
    c.pm->horizontalMoove = -7;
    Steps(5);
    EXPECT_FLOAT_EQ(c.rb->velocity().x, 7) << "the body goes on with its last velocity";
}

} // namespace
} // namespace ct::test
