// Transform hierarchy maths, including the mirroring turn about the vertical axis.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "support/TestEngine.h"

namespace ct {
namespace {

// Puts parent and child objects into an empty scene of a bare engine, moves them, and compares
// positions, axes and mirroring with numbers worked by hand. The transform tests share a fixture
// that builds an engine and scene for each test; the vector and random tests need neither. Steps
// within a test build on one another, so an expected value depends on the moves before it.
// Positions are compared one coordinate at a time within 1e-4, and the label names the step that
// went wrong.
void ExpectNear(Vector3 a, Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

struct TransformTest : ::testing::Test {
    std::unique_ptr<Engine> engine = test::MakeBareEngine();
    // The scene comes from the engine, so `engine` must stay declared first: members are
    // initialised in the order of their declaration.
    Scene& scene = engine->NewEmptyScene();
};

TEST_F(TransformTest, TurnAboutVerticalAxisMirrorsChildrenAndRight) {
    GameObject& body = scene.CreateObject("body");
    GameObject& hand = scene.CreateObject("hand", &body.transform());
    body.transform().SetPosition({10, 2, 0});
    hand.transform().SetLocalPosition({1, 0.5f, 0});
    ExpectNear(hand.transform().position(), {11, 2.5f, 0}, "before the turn");
    EXPECT_FALSE(body.transform().IsMirrored());

    body.transform().Rotate({0, 180, 0});
    ExpectNear(body.transform().Right(), {-1, 0, 0}, "Right() after the turn");
    // The child's offset of 1 to the right now points left: 10 - 1 = 9. Its height, 2 + 0.5, is
    // untouched by a turn about the vertical axis.
    ExpectNear(hand.transform().position(), {9, 2.5f, 0}, "child mirrored in x");
    EXPECT_TRUE(body.transform().IsMirrored());
    EXPECT_TRUE(hand.transform().IsMirrored());

    body.transform().Rotate({0, 180, 0});
    ExpectNear(body.transform().Right(), {1, 0, 0}, "a second turn restores");
    EXPECT_FALSE(body.transform().IsMirrored());
}

TEST_F(TransformTest, TranslateInOwnAxesFollowsTheTurn) {
    GameObject& o = scene.CreateObject("o");
    o.transform().Rotate({0, 180, 0});
    o.transform().Translate({2, 1, 0});
    ExpectNear(o.transform().position(), {-2, 1, 0}, "own x points left");
    o.transform().Translate({2, 0, 0}, Space::World);
    ExpectNear(o.transform().position(), {0, 1, 0}, "world axes ignore the turn");
}

TEST_F(TransformTest, ParentingKeepsWorldPoseAndRootFindsTopAncestor) {
    GameObject& platform = scene.CreateObject("platform");
    GameObject& rider = scene.CreateObject("rider");
    GameObject& hat = scene.CreateObject("hat", &rider.transform());
    platform.transform().SetPosition({5, 0, 0});
    platform.transform().SetLocalScale({2, 2, 1});
    rider.transform().SetPosition({6, 1, 0});
    rider.transform().SetParent(&platform.transform());
    ExpectNear(rider.transform().position(), {6, 1, 0}, "world position kept");
    // Local values are the world offset divided by the parent's scale: (6 - 5) / 2 and (1 - 0) /
    // 2.
    ExpectNear(rider.transform().localPosition(), {0.5f, 0.5f, 0}, "local through the parent's scale");

    platform.transform().SetPosition({7, 0, 0});
    // The local 0.5 is scaled up again: 7 + 0.5 * 2 = 8.
    ExpectNear(rider.transform().position(), {8, 1, 0}, "carried by the parent");
    EXPECT_EQ(&hat.transform().Root(), &platform.transform());
    EXPECT_EQ(scene.Find("platform/rider/hat"), &hat);

    rider.transform().SetParent(nullptr);
    ExpectNear(rider.transform().position(), {8, 1, 0}, "unparented in place");
    EXPECT_EQ(&hat.transform().Root(), &rider.transform());

    // A cycle is refused.
    rider.transform().SetParent(&hat.transform());
    // The hat hangs below the rider, so the call must leave the rider a root, as it was.
    EXPECT_EQ(rider.transform().parent(), nullptr);
}

TEST_F(TransformTest, EulerRoundTripAndScreenAngle) {
    // 270 has to come back as 270 and not as -90, so the angles read back are not folded into the
    // half turn either side of zero.
    const float angles[] = {0, 30, 90, 135, 270};
    for (float a : angles) {
        Quaternion q = Quaternion::Euler(0, 0, a);
        EXPECT_NEAR(q.EulerAngles().z, a, 1e-3f) << a;
    }
    Quaternion tilted = Quaternion::Euler(0, 0, 30);
    EXPECT_NEAR(tilted.ScreenAngle(), 30, 1e-3f);
}

TEST(MathTest, MoveTowardsStopsAtTargetAndDropsZ) {
    Vector3 a{0, 0, 5}, b{3, 4, 0};
    EXPECT_EQ(Vector3::MoveTowards(a, b, 10), b);
    // The way to b is 5 long in x and y, so a step of 2.5 covers half of it: (1.5, 2).
    Vector3 part = Vector3::MoveTowards({0, 0, 0}, b, 2.5f);
    EXPECT_NEAR(part.x, 1.5f, 1e-5f);
    EXPECT_NEAR(part.y, 2.f, 1e-5f);
    // Neither the 5 of the start nor the 7 of the target survives in z.
    EXPECT_EQ(Vector3::MoveTowards(a, {0, 1, 7}, 0.5f).z, 0.f);
}

TEST(RandomTest, SeededRunsRepeatAndRangesHoldTheirBounds) {
    Random a(7), b(7);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.Value(), b.Value());
    Random r(3);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        float v = r.Value();
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f);
        int k = r.Range(0, 4);
        ASSERT_GE(k, 0);
        ASSERT_LT(k, 4);
        sawLow |= k == 0;
        sawHigh |= k == 3;
    }
    // Without these flags a Range that stuck to the middle values would pass: both 0 and 3 must
    // turn up in the 2000 draws.
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_EQ(r.Range(5, 5), 5);
}

} // namespace
} // namespace ct

namespace ct {
namespace {

TEST_F(TransformTest, OnlyAnOddNumberOfFlipsMirrors) {
    struct Case {
        Vector3 euler;
        Vector3 scale;
        bool mirrored;
    };
    const Case cases[] = {
        {{0, 0, 90}, {1, 1, 1}, false},   // a quarter turn on screen is a rotation
        {{0, 0, 270}, {1, 1, 1}, false},
        {{0, 180, 0}, {1, 1, 1}, true},   // the turn about the vertical axis
        {{0, 180, 30}, {1, 1, 1}, true},
        {{0, 0, 0}, {-1, 1, 1}, true},    // a negative scale mirrors too
        {{0, 180, 0}, {-1, 1, 1}, false}, // and two flips cancel
    };
    for (const Case& c : cases) {
        // The objects share a name, which does no harm here because none is looked up by it.
        GameObject& o = scene.CreateObject("o");
        o.transform().SetLocalRotation(Quaternion::Euler(c.euler));
        o.transform().SetLocalScale(c.scale);
        EXPECT_EQ(o.transform().IsMirrored(), c.mirrored) << c.euler.y << " " << c.euler.z << " " << c.scale.x;
    }
}

} // namespace
} // namespace ct
