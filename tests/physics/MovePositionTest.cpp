// MovePosition: bodies moved a set distance per step travel there through the
// step (smooth drawing, contacts on the way) instead of teleporting.
#include "PhysicsTestEngine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody2D.h"

namespace ct::test {
namespace {

/// Moves its body by `step` every physics step, by MovePosition or by the transform.
class Stepper : public Behaviour {
public:
    // Distance added per physics step, not a velocity, so the step's length plays no part.
    Vector2 step;
    bool sweep = true;
    // Aims from the current position each time, so the moves add up. The teleport branch passes z
    // on unchanged, because SetPosition sets it too.
    void OnPhysicsStep() override {
        Vector3 p = transform().position();
        Vector2 to{p.x + step.x, p.y + step.y};
        if (sweep) GetComponent<Rigidbody2D>()->MovePosition(to);
        else transform().SetPosition({to.x, to.y, p.z});
    }
};

class MovePosition : public PhysicsTest {};

TEST_F(MovePosition, AKinematicBodyArrivesEachStepAndIsDrawnBetweenSteps) {
    GameObject& flyer = Box("Flyer", {0, 5}, {0.5f, 0.5f}, RigidbodyType2D::Kinematic);
    Stepper* s = flyer.AddComponent<Stepper>();
    s->step = {0.2f, 0};
    Steps(10);
    Rigidbody2D* rb = flyer.GetComponent<Rigidbody2D>();
    EXPECT_NEAR(flyer.transform().position().x, 2.0f, 1e-4f) << "0.2 a step, whatever the step's length";
    // The last two steps ended at 1.8 and 2.0, so a blend of 0.5 gives 1.9.
    EXPECT_NEAR(rb->InterpolatedPosition(0.5f).x, 1.9f, 1e-4f) << "halfway between the last two steps";
    EXPECT_EQ(rb->velocity(), Vector2(0, 0)) << "its own velocity is put back";
}

TEST_F(MovePosition, ATeleportedBodyIsNotDrawnBetweenSteps) {
    GameObject& flyer = Box("Flyer", {0, 5}, {0.5f, 0.5f}, RigidbodyType2D::Kinematic);
    Stepper* s = flyer.AddComponent<Stepper>();
    s->step = {0.2f, 0};
    s->sweep = false;
    Steps(10);
    // With the same blend of 0.5 the answer is the final position, as a teleport leaves no path to
    // draw along.
    EXPECT_NEAR(flyer.GetComponent<Rigidbody2D>()->InterpolatedPosition(0.5f).x, 2.0f, 1e-4f)
        << "the contrast the sweep is for";
}

struct TunnelCase {
    const char* name;
    bool sweep;
    // The expected result, kept apart from sweep so that the table states what should happen and
    // not only how the shot moves.
    bool stopsAtWall;
};

class ThinWall : public MovePosition, public ::testing::WithParamInterface<TunnelCase> {};

TEST_P(ThinWall, AFastDynamicShot) {
    // The wall covers x = 4.9 to 5.1. A teleported shot stands at 4.5 after three steps and at 6.0
    // after four, and being 0.25 wide it overlaps the wall at neither place.
    Box("Wall", {5, 5}, {0.2f, 4});
    GameObject& shot = Box("Shot", {0, 5}, {0.25f, 0.25f}, RigidbodyType2D::Dynamic);
    // Without gravity the shot stays level with the wall, so a miss can't come from falling below
    // it.
    shot.GetComponent<Rigidbody2D>()->gravityScale = 0;
    ContactProbe& probe = Probe(shot);
    Stepper* s = shot.AddComponent<Stepper>();
    s->step = {1.5f, 0};  // 75 units a second: past the wall in one step
    s->sweep = GetParam().sweep;
    Steps(6);
    if (GetParam().stopsAtWall) {
        EXPECT_EQ(probe.Count("enter", "Wall"), 1);
        EXPECT_LT(shot.transform().position().x, 5);
    } else {
        EXPECT_GT(shot.transform().position().x, 5) << "a teleport jumps the wall";
    }
}

INSTANTIATE_TEST_SUITE_P(Moves, ThinWall, ::testing::Values(
    TunnelCase{"Swept", true, true}, TunnelCase{"Teleported", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MovePosition, AStaticBodyIsPutThereAtOnce) {
    GameObject& post = Box("Post", {0, 0}, {1, 1}, RigidbodyType2D::Static);
    Steps(1);
    // No step follows before the checks, so the transform must change within this call and not
    // wait for the simulation.
    post.GetComponent<Rigidbody2D>()->MovePosition({3, 4});
    EXPECT_NEAR(post.transform().position().x, 3, 1e-5f);
    EXPECT_NEAR(post.transform().position().y, 4, 1e-5f);
}

} // namespace
} // namespace ct::test
