// Bodies and transforms: code moves, parents that carry bodies, mirroring,
// scale, and the write-back through a parent.
#include <cmath>

#include "PhysicsTestEngine.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"

namespace ct::test {
namespace {

// Moves objects through their transforms or their bodies, runs fixed steps and checks that the two
// sides agree on position, velocity and the points covered. A step lasts 0.02 seconds, which gives
// most of the expected distances. Transform edits reach existing bodies and colliders at the next
// step, so the tests step between an edit and a query of its result. In the other direction, a
// body's pose is written to its transform through whatever parent it has.
class TransformSync : public PhysicsTest {
protected:
    static std::string Name(const Collider2D* c) { return c ? c->gameObject().name : "none"; }
};

/// Moves its transform by a fixed amount every physics step, as platform code does.
class Mover : public Behaviour {
public:
    Vector3 step{0.05f, 0, 0};
    void OnPhysicsStep() override { transform().SetPosition(transform().position() + step); }
};

TEST_F(TransformSync, ABodyOnAKinematicPlatformIsCarriedWhenParented) {
    // The platform's top is at y = 0. The rider starts 0.05 above it and should rest with its
    // centre at 0.5.
    GameObject& platform = Box("Platform", {0, -0.5f}, {4, 1}, RigidbodyType2D::Kinematic);
    GameObject& rider = Box("Rider", {0, 0.55f}, {1, 1}, RigidbodyType2D::Dynamic, &platform.transform());
    rider.GetComponent<Collider2D>()->friction = 0;  // friction alone must not be what carries it
    // Lets the rider land before the platform starts, so the later checks measure the ride and not
    // the drop.
    Steps(10);
    platform.GetComponent<Rigidbody2D>()->SetVelocity({2, 0});

    Steps(50);  // one second

    EXPECT_NEAR(platform.transform().position().x, 2, 0.01f);
    EXPECT_NEAR(rider.transform().position().x, 2, 0.05f);
    EXPECT_NEAR(rider.transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(rider.GetComponent<Rigidbody2D>()->position().x, rider.transform().position().x, 1e-4f);
    EXPECT_NEAR(rider.transform().localPosition().x, 0, 0.05f) << "it stays put on the platform";
}

TEST_F(TransformSync, ABodyUnderAPlainTransformMovedByCodeIsCarriedAndKeepsItsVelocity) {
    GameObject& platform = Box("Platform", {0, -0.5f}, {4, 1});
    platform.AddComponent<Mover>();
    GameObject& rider = Box("Rider", {0, 2}, {1, 1}, RigidbodyType2D::Dynamic, &platform.transform());
    auto* rb = rider.GetComponent<Rigidbody2D>();
    rb->gravityScale = 0;
    rb->SetVelocity({0, -1});

    Steps(20);

    EXPECT_NEAR(platform.transform().position().x, 1, 1e-3f);
    // Twenty steps of 0.05 carry the platform to x = 1. The tolerance is a little over one such
    // step, which leaves room for the rider to be one step behind.
    EXPECT_NEAR(rider.transform().position().x, 1, 0.06f);
    EXPECT_NEAR(rider.transform().position().y, 2 - 20 * 0.02f, 0.01f);
    EXPECT_NEAR(rb->velocity().y, -1, 1e-4f) << "being carried does not touch the velocity";
}

TEST_F(TransformSync, MovingATransformFromCodeMovesTheBodyAndKeepsItsVelocity) {
    GameObject& box = Box("Box", {0, 0}, {1, 1}, RigidbodyType2D::Dynamic);
    auto* rb = box.GetComponent<Rigidbody2D>();
    rb->gravityScale = 0;
    rb->SetVelocity({3, 0});
    Steps(5);
    box.transform().SetPosition({10, 4});
    // Five steps at speed 3 have taken the body to x = 0.3. The query still finds it there
    // although the transform already says (10, 4).
    EXPECT_EQ(Name(Physics2D::OverlapPoint(*scene, {0.3f, 0})), "Box") << "not synced before the step";
    Steps(1);
    // The new position is taken in before the step moves the body, so this one step adds 3 * 0.02
    // and ends at 10.06.
    EXPECT_NEAR(box.transform().position().x, 10 + 3 * 0.02f, 1e-4f);
    EXPECT_NEAR(box.transform().position().y, 4, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 3, 1e-4f);
    EXPECT_EQ(Name(Physics2D::OverlapPoint(*scene, {10, 4})), "Box");
}

TEST_F(TransformSync, BodyPoseIsWrittenBackThroughARotatedScaledParent) {
    GameObject& parent = scene->CreateObject("Parent");
    parent.transform().SetPosition({3, 1});
    parent.transform().SetLocalRotation(Quaternion::Euler(0, 0, 30));
    parent.transform().SetLocalScale({2, 2, 1});
    GameObject& child = Box("Child", {3, 5}, {1, 1}, RigidbodyType2D::Dynamic, &parent.transform());
    child.GetComponent<Rigidbody2D>()->freezeRotation = true;

    Steps(25);

    Vector2 body = child.GetComponent<Rigidbody2D>()->position();
    Vector3 world = child.transform().position();
    EXPECT_NEAR(world.x, body.x, 1e-4f);
    EXPECT_NEAR(world.y, body.y, 1e-4f);
    // The fall is along the world's y axis, so x stays at 3 although the parent is turned by 30
    // degrees.
    EXPECT_NEAR(body.x, 3, 1e-4f);
    EXPECT_LT(body.y, 4.f);
    // Local values are relative to the parent's rotation and scale.
    Vector3 back = parent.transform().TransformPoint(child.transform().localPosition());
    EXPECT_NEAR(back.y, world.y, 1e-4f);
    EXPECT_NEAR(child.transform().rotation().EulerAngles().z, 30, 1e-2f) << "frozen rotation keeps the inherited turn";
}

TEST_F(TransformSync, TurningAboutYMirrorsChildOffsetsColliderOffsetsAndRight) {
    GameObject& body = scene->CreateObject("Body");
    body.AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
    auto* own = body.AddComponent<BoxCollider2D>();
    own->size = {0.5f, 0.5f};
    own->offset = {2, 0};
    GameObject& hand = Box("Hand", {1, 1}, {0.4f, 0.4f}, std::nullopt, &body.transform());

    auto at = [&](Vector2 p) { return Name(Physics2D::OverlapPoint(*scene, p)); };
    Steps(1);
    ASSERT_EQ(at({2, 0}), "Body");
    ASSERT_EQ(at({1, 1}), "Hand");

    // Half a turn about y takes (x, y) to (-x, y): the collider's offset goes from 2 to -2, and
    // the hand from (1, 1) to (-1, 1).
    body.transform().Rotate({0, 180, 0});
    EXPECT_NEAR(body.transform().Right().x, -1, 1e-5f);
    EXPECT_TRUE(body.transform().IsMirrored());
    // Transforms answer with the mirrored position at once; the colliders are only asked after the
    // step below.
    EXPECT_NEAR(hand.transform().position().x, -1, 1e-5f);
    Steps(1);

    EXPECT_EQ(at({-2, 0}), "Body") << "the collider's own offset mirrors";
    EXPECT_EQ(at({2, 0}), "none");
    EXPECT_EQ(at({-1, 1}), "Hand") << "a child's collider follows the mirrored child";
    EXPECT_EQ(at({1, 1}), "none");
    EXPECT_NEAR(body.GetComponent<Rigidbody2D>()->rotation(), 0, 1e-3f) << "mirroring is not a turn of the body";

    // A second half turn completes the circle, so both colliders must be back where they began.
    body.transform().Rotate({0, 180, 0});
    Steps(1);
    EXPECT_EQ(at({2, 0}), "Body");
    EXPECT_EQ(at({1, 1}), "Hand");
}

TEST_F(TransformSync, ShapesGrowWithTheLossyScale) {
    GameObject& parent = scene->CreateObject("Parent");
    parent.transform().SetLocalScale({2, 1, 1});
    GameObject& box = Box("Box", {0, 0}, {1, 1}, std::nullopt, &parent.transform());
    box.transform().SetLocalScale({1, 3, 1});
    Steps(1);
    auto at = [&](Vector2 p) { return Name(Physics2D::OverlapPoint(*scene, p)); };
    // Width is 2 * 1 and height 1 * 3, so the box reaches 1 to the side and 1.5 up. The three
    // points lie 0.05 inside or outside those limits.
    EXPECT_EQ(at({0.95f, 1.45f}), "Box");
    EXPECT_EQ(at({1.05f, 0}), "none");
    EXPECT_EQ(at({0, 1.55f}), "none");

    box.transform().SetLocalScale({1, 1, 1});
    Steps(1);
    EXPECT_EQ(at({0, 1}), "none") << "a scale change rebuilds the shape";
    // Only the box's own scale went back to 1. The parent still doubles the width, so x = 0.95
    // remains covered.
    EXPECT_EQ(at({0.95f, 0.45f}), "Box");
}

TEST_F(TransformSync, APositionThatIsNotANumberLeavesTheBodyInPlace) {
    // Box2D stops the program on such values; a bad move from code must not.
    GameObject& box = Box("Box", {0, 0}, {1, 1}, RigidbodyType2D::Dynamic);
    box.GetComponent<Rigidbody2D>()->gravityScale = 0;
    Steps(1);
    // Only x is bad, yet the body is expected at exactly (0, 0) afterwards: the finite y of 1 must
    // not be applied by itself. Gravity is off so that nothing else moves the body.
    box.transform().SetPosition({std::nanf(""), 1});
    Steps(2);
    EXPECT_EQ(box.GetComponent<Rigidbody2D>()->position(), Vector2(0, 0));
    // Here the bad number is in the starting position, with no earlier good one to keep, so the
    // test asks only for a finite x.
    GameObject& born = Box("Born", {std::nanf(""), 0}, {1, 1}, RigidbodyType2D::Dynamic);
    born.transform().SetLocalScale({std::nanf(""), 1, 1});
    Steps(2);
    EXPECT_TRUE(std::isfinite(born.GetComponent<Rigidbody2D>()->position().x));
}

TEST_F(TransformSync, InterpolatedPositionLiesBetweenTheLastTwoSteps) {
    GameObject& box = Box("Box", {0, 0}, {1, 1}, RigidbodyType2D::Dynamic);
    auto* rb = box.GetComponent<Rigidbody2D>();
    rb->gravityScale = 0;
    rb->SetVelocity({5, 0});
    Steps(3);
    float x = rb->position().x;
    EXPECT_NEAR(rb->InterpolatedPosition(1).x, x, 1e-5f);
    // At speed 5 a step covers 0.1, so 0 gives the position one step back, 1 the latest, and 0.5
    // the point 0.05 behind it.
    EXPECT_NEAR(rb->InterpolatedPosition(0).x, x - 0.1f, 1e-4f);
    EXPECT_NEAR(rb->InterpolatedPosition(0.5f).x, x - 0.05f, 1e-4f);
}

} // namespace
} // namespace ct::test
