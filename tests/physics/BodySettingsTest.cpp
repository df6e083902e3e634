// Rigid body settings: constraints, gravity scale, mass, body types, time scale.
#include <cmath>

#include "PhysicsTestEngine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"

namespace ct::test {
namespace {

// Checks how Rigidbody2D fields reach the simulated body, by setting them, running a known number
// of 0.02 s steps and comparing speed and position with hand-worked values. PhysicsTest supplies
// the scene, the engine and the helpers that make boxes and probes. Several tests read the
// velocity without a step in between, because a field change must count for the very next call on
// the body. The plain tests use this empty fixture, and the constraint test has a parameterised
// one.
class BodySettings : public PhysicsTest {};

// One set of constraints for a run. A true member means that movement is frozen.
struct Freeze {
    bool x, y, rotation;
};

class Constraints : public PhysicsTest, public ::testing::WithParamInterface<Freeze> {};

// Tries to move the box in three ways, by an impulse, a spin and a blow, then checks both sides:
// frozen axes hold, and free ones move clearly. Without the second half, a box that nothing had
// touched would pass.
TEST_P(Constraints, FrozenAxesHoldUnderImpulsesAndBlows) {
    const Freeze f = GetParam();
    GameObject& box = Box("Box", {0, 3}, {1, 1}, RigidbodyType2D::Dynamic);
    auto* rb = box.GetComponent<Rigidbody2D>();
    rb->freezePositionX = f.x;
    rb->freezePositionY = f.y;
    rb->freezeRotation = f.rotation;
    // A second box flies in from the side and hits it off-centre.
    GameObject& hammer = Box("Hammer", {-3, 3.4f}, {0.5f, 0.5f}, RigidbodyType2D::Dynamic);
    // Without gravity the hammer keeps its height of 3.4 until it hits. Its edge starts 2.25 from
    // the box, so at speed 15 it reaches a box frozen in x in about 0.15 s, well within the 25
    // steps.
    hammer.GetComponent<Rigidbody2D>()->gravityScale = 0;
    hammer.GetComponent<Rigidbody2D>()->SetVelocity({15, 0});

    rb->AddForce({4, 4}, ForceMode2D::Impulse);
    rb->SetAngularVelocity(360);
    // No step has run yet, so this shows the impulse is dropped on a frozen axis at once, not only
    // when the world moves on.
    if (f.x) {
        EXPECT_EQ(rb->velocity().x, 0) << "a frozen axis reads no speed";
    }
    if (f.y) {
        EXPECT_EQ(rb->velocity().y, 0);
    }
    Steps(25);

    Vector3 p = box.transform().position();
    if (f.x) {
        EXPECT_NEAR(p.x, 0, 1e-4f);
    } else {
        EXPECT_GT(p.x, 1.f);
    }
    if (f.y) {
        EXPECT_NEAR(p.y, 3, 1e-4f);
    } else {
        // The impulse pushes up while gravity pulls down, so only the distance is checked, not its
        // direction.
        EXPECT_GT(std::fabs(p.y - 3), 0.3f);
    }
    if (f.rotation) {
        EXPECT_NEAR(rb->rotation(), 0, 1e-3f);
    } else {
        EXPECT_GT(std::fabs(rb->rotation()), 10.f);
    }
}

INSTANTIATE_TEST_SUITE_P(Axes, Constraints,
                         ::testing::Values(Freeze{true, false, false}, Freeze{false, true, false},
                                           Freeze{false, false, true}, Freeze{true, true, false},
                                           Freeze{true, false, true}),
                         [](const auto& info) {
                             const Freeze& f = info.param;
                             // Builds names such as "XRotation". GoogleTest needs them non-empty
                             // and unique, so a Freeze with nothing frozen would need a name of
                             // its own.
                             return std::string(f.x ? "X" : "") + (f.y ? "Y" : "") + (f.rotation ? "Rotation" : "");
                         });

TEST_F(BodySettings, GravityScaleMultipliesTheFall) {
    struct Case {
        float scale;
    };
    // Zero must hover and -1 must rise, which a scale that was ignored or clamped would not do.
    const Case cases[] = {{0}, {1}, {2}, {-1}};
    std::vector<Rigidbody2D*> bodies;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Boxes one unit wide stand three apart, so they cannot touch and disturb each other's
        // fall.
        GameObject& o = Box("B" + std::to_string(i), {float(i) * 3, 0}, {1, 1}, RigidbodyType2D::Dynamic);
        auto* rb = o.GetComponent<Rigidbody2D>();
        rb->gravityScale = cases[i].scale;
        bodies.push_back(rb);
    }
    Steps(50);
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Fifty steps of 0.02 s make one second, so the speed is just 9.81 times the scale,
        // downward.
        EXPECT_NEAR(bodies[i]->velocity().y, -9.81f * cases[i].scale, 1e-3f) << "scale " << cases[i].scale;
        // Box2D integrates velocity first: after n steps of h the fall is g h^2 n (n + 1) / 2.
        float fall = 9.81f * cases[i].scale * 0.02f * 0.02f * 50 * 51 / 2;
        // For scale 1 the sum gives 5.003, while the textbook half g t squared gives 4.905. The
        // tolerance of 0.001 tells them apart.
        EXPECT_NEAR(bodies[i]->position().y, -fall, 1e-3f) << "scale " << cases[i].scale;
    }
}

TEST_F(BodySettings, MassIsExplicitAndDecidesWhatAnImpulseDoes) {
    struct Case {
        float mass;
        Vector2 size;
        float expected;  // vertical speed after an upward impulse of 10
    };
    // The two bodies of mass 2 differ in area, 1 against 2, yet both must reach 10 / 2 = 5, so
    // size plays no part. The heavy one gets 10 / 500 = 0.02.
    const Case cases[] = {{1, {1, 1}, 10}, {2, {1, 1}, 5}, {2, {4, 0.5f}, 5}, {500, {3, 1}, 0.02f}};
    for (const Case& c : cases) {
        GameObject& o = Box("Body", {0, 0}, c.size, RigidbodyType2D::Dynamic);
        auto* rb = o.GetComponent<Rigidbody2D>();
        rb->gravityScale = 0;
        // The body has already been through a step when its mass changes, so the new mass must
        // reach a live body before the impulse on the next line.
        Steps(1);
        rb->mass = c.mass;
        rb->AddForce({0, 10}, ForceMode2D::Impulse);
        EXPECT_NEAR(rb->velocity().y, c.expected, 1e-4f) << "mass " << c.mass;
        // The next body is made at the same point, so this one is destroyed and a step is run
        // first to keep the two from colliding.
        scene->Destroy(&o);
        Steps(1);
    }
}

TEST_F(BodySettings, AForceActsThroughOneStep) {
    GameObject& o = Box("Body", {0, 0}, {1, 1}, RigidbodyType2D::Dynamic);
    auto* rb = o.GetComponent<Rigidbody2D>();
    rb->gravityScale = 0;
    rb->mass = 2;
    rb->AddForce({100, 0});
    EXPECT_EQ(rb->velocity().x, 0) << "a force changes nothing before the step";
    Steps(1);
    // 100 / 2 * 0.02 = 1. A force that lingered would bring the speed to 2 after the second step.
    EXPECT_NEAR(rb->velocity().x, 100 / 2.f * 0.02f, 1e-4f);
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, 1, 1e-4f) << "and is gone after it";
}

TEST_F(BodySettings, BodyTypeChangesApplyBeforeTheNextOperation) {
    // A dying enemy: a static body made dynamic and given a velocity in one go.
    GameObject& o = Box("Enemy", {0, 0}, {1, 1}, RigidbodyType2D::Static);
    auto* rb = o.GetComponent<Rigidbody2D>();
    Steps(5);
    rb->SetVelocity({1, 1});
    EXPECT_EQ(rb->velocity(), Vector2(0, 0)) << "a static body ignores velocity";
    // No step runs between this and SetVelocity. If the type change waited for one, the body would
    // still be static and would ignore the speed.
    rb->bodyType = RigidbodyType2D::Dynamic;
    rb->SetVelocity({0, 10});
    rb->gravityScale = 2;
    EXPECT_NEAR(rb->velocity().y, 10, 1e-5f);
    Steps(1);
    // One step at scale 2 takes off 0.392, leaving about 9.608.
    EXPECT_NEAR(rb->velocity().y, 10 - 2 * 9.81f * 0.02f, 1e-4f);

    rb->bodyType = RigidbodyType2D::Kinematic;
    rb->SetVelocity({0, -2});
    Steps(10);
    // The gravity scale is still 2 from above, so ten steps would show clearly if gravity acted.
    EXPECT_NEAR(rb->velocity().y, -2, 1e-5f) << "kinematic bodies feel no gravity";
}

TEST_F(BodySettings, TimeScaleZeroFreezesBodiesAndOneResumesThem) {
    Ground();
    GameObject& box = Box("Box", {0, 3}, {1, 1}, RigidbodyType2D::Dynamic);
    ContactProbe& probe = Probe(box);
    auto* rb = box.GetComponent<Rigidbody2D>();
    Steps(10);
    Vector3 before = box.transform().position();
    Vector2 v = rb->velocity();

    engine->time().SetTimeScale(0);
    engine->Advance(60);
    EXPECT_EQ(box.transform().position(), before);
    EXPECT_EQ(rb->velocity(), v);
    // Only the ten steps from before the pause are counted: with time at zero, advancing 60 frames
    // runs no physics step at all.
    EXPECT_EQ(world().stepCount(), 10u);

    engine->time().SetTimeScale(1);
    engine->Advance(120);
    EXPECT_EQ(probe.Count("enter"), 1);
    // The box rests with its centre half its height above the ground's top at 0.
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.03f);
}

TEST_F(BodySettings, BadMassIsReportedAndTheFieldKept) {
    Log::BeginCapture();
    GameObject& o = Box("Crate", {0, 0}, {1, 1}, RigidbodyType2D::Dynamic);
    auto* rb = o.GetComponent<Rigidbody2D>();
    rb->mass = -3;
    Steps(2);
    Log::EndCapture();
    EXPECT_TRUE(Log::CapturedContains("Rigidbody2D on \"Crate\": mass must be above 0"));
    // The reported value is not corrected in the field, so code that reads mass can still meet a
    // negative number.
    EXPECT_EQ(rb->mass, -3) << "the value as given stays for the scene to show";
    EXPECT_LT(rb->position().y, 0.f) << "and the body still falls";
}

TEST_F(BodySettings, NotSimulatedBodiesLeaveTheWorld) {
    Ground();
    // The box starts 0.05 above the ground, a gap it falls through in about five steps, so it has
    // landed before the ten are over.
    GameObject& box = Box("Box", {0, 0.55f}, {1, 1}, RigidbodyType2D::Dynamic);
    ContactProbe& probe = Probe(box);
    Steps(10);
    ASSERT_EQ(probe.Count("enter"), 1);
    auto* rb = box.GetComponent<Rigidbody2D>();
    rb->simulated = false;
    Steps(10);
    // Leaving the simulation ends the contact, and the probe hears of it as an ordinary exit.
    EXPECT_EQ(probe.Count("exit"), 1);
    // Ten steps of free fall would take it down by about 0.22, far beyond the 0.03 allowed.
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.03f) << "it does not fall either";
    rb->simulated = true;
    Steps(10);
    // The count runs on from the first landing, so 2 means one new contact after the return.
    EXPECT_EQ(probe.Count("enter"), 2);
}

} // namespace
} // namespace ct::test
