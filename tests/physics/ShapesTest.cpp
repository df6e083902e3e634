// Collider shapes: what each covers, how bad shapes are reported, and the
// polygon splitting behind them.
#include "PhysicsTestEngine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/PolygonTools.h"

namespace ct::test {
namespace {

// Checks which world points each collider shape covers, what becomes of a shape that cannot be
// built, and the polygon splitter by itself. The scene tests write collider fields directly, let
// the world take them in and probe single points through Inside. The bad-shape cases hang a broken
// collider on a falling body and read the captured log, while the PolygonTools tests call the
// splitter without a scene. A field changed after the collider is in the world needs a step before
// the next probe.
class Shapes : public PhysicsTest {
protected:
    bool Inside(Vector2 p) { return Physics2D::OverlapPoint(*scene, p) != nullptr; }
};

TEST_F(Shapes, CapsuleHasRoundEndsInItsDirection) {
    GameObject& o = scene->CreateObject("Capsule");
    auto* cap = o.AddComponent<CapsuleCollider2D>();
    cap->size = {1, 3};
    // No step has run yet, so the query has to find the new capsule with the size set after it was
    // added.
    EXPECT_TRUE(Inside({0, 1.45f}));
    // At size 1 by 3 the radius is 0.5 and the upper round end is centred on (0, 1). This point is
    // about 0.64 from that centre, so it is outside, though a box of the same size would hold it.
    EXPECT_FALSE(Inside({0.45f, 1.45f})) << "the corner is cut round";
    EXPECT_TRUE(Inside({0.45f, 0}));
    EXPECT_FALSE(Inside({0, 1.55f}));

    cap->direction = CapsuleDirection2D::Horizontal;
    cap->size = {3, 1};
    Steps(1);
    EXPECT_TRUE(Inside({1.45f, 0}));
    EXPECT_FALSE(Inside({1.45f, 0.45f}));
    EXPECT_TRUE(Inside({0, 0.45f}));
}

TEST_F(Shapes, ConcavePolygonKeepsItsNotch) {
    GameObject& o = scene->CreateObject("L");
    o.AddComponent<PolygonCollider2D>()->points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    Steps(1);
    EXPECT_TRUE(Inside({0.5f, 1.5f}));
    EXPECT_TRUE(Inside({1.5f, 0.5f}));
    EXPECT_FALSE(Inside({1.5f, 1.5f})) << "the notch of the L is empty";
}

TEST_F(Shapes, BoxComesToRestOnAnEdgeChain) {
    GameObject& floor = scene->CreateObject("Floor");
    // The chain slopes down to the origin and is flat from there on. The unit box spans x from 1.5
    // to 2.5, over the flat part, so its centre should settle half a box above y = 0.
    floor.AddComponent<EdgeCollider2D>()->points = {{-5, 1}, {0, 0}, {5, 0}};
    GameObject& box = Box("Box", {2, 2}, {1, 1}, RigidbodyType2D::Dynamic);
    Steps(80);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.03f);
    // The point is at y = -0.1, just under the line, where a solid floor would be hit.
    EXPECT_FALSE(Inside({1, 0.5f - 0.6f})) << "an edge encloses nothing";
}

struct BadShape {
    const char* name;
    std::function<Collider2D*(GameObject&)> make;
    const char* message;
};

class BadShapes : public PhysicsTest, public ::testing::WithParamInterface<BadShape> {};

TEST_P(BadShapes, AreReportedLeftOutAndKeepTheirValues) {
    Log::BeginCapture();
    GameObject& o = scene->CreateObject("Thing");
    o.transform().SetPosition({0, 2});
    o.AddComponent<Rigidbody2D>();
    Collider2D* c = GetParam().make(o);
    Steps(3);
    // The captured lines stay readable after the capture ends, and the checks below depend on
    // that.
    Log::EndCapture();

    EXPECT_TRUE(Log::CapturedContains(std::string("on \"Thing\": ") + GetParam().message))
        << "log: " << (Log::Captured().empty() ? "" : Log::Captured().back().text);
    EXPECT_FALSE(c->InWorld());
    EXPECT_LT(o.transform().position().y, 2.f) << "the body goes on without the shape";

    // Reported once, not on every step.
    int lines = 0;
    // Counts every line that names the object, whatever else it says, so a second complaint in
    // other words would also fail the test.
    for (const LogLine& l : Log::Captured()) lines += l.text.find("Thing") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BadShapes,
    ::testing::Values(
        BadShape{"NegativeRadius",
                 [](GameObject& o) -> Collider2D* {
                     auto* c = o.AddComponent<CircleCollider2D>();
                     c->radius = -1;
                     return c;
                 },
                 "circle radius must be above 0"},
        BadShape{"FlatBox",
                 [](GameObject& o) -> Collider2D* {
                     auto* c = o.AddComponent<BoxCollider2D>();
                     // A box with no height is reported in the words used for polygons, so the
                     // expected message speaks of a polygon.
                     c->size = {2, 0};
                     return c;
                 },
                 "polygon has no area"},
        BadShape{"TwoPointPolygon",
                 [](GameObject& o) -> Collider2D* {
                     auto* c = o.AddComponent<PolygonCollider2D>();
                     c->points = {{0, 0}, {1, 1}};
                     return c;
                 },
                 "polygon needs at least 3 points, has 2"},
        BadShape{"CrossedPolygon",
                 [](GameObject& o) -> Collider2D* {
                     auto* c = o.AddComponent<PolygonCollider2D>();
                     // The edge from (0, 0) to (2, 2) meets the edge from (2, 0) to (0, 2) at (1,
                     // 1).
                     c->points = {{0, 0}, {2, 2}, {2, 0}, {0, 2}, {-1, 1}};
                     return c;
                 },
                 "polygon crosses itself"},
        BadShape{"OnePointEdge",
                 [](GameObject& o) -> Collider2D* {
                     auto* c = o.AddComponent<EdgeCollider2D>();
                     c->points = {{0, 0}};
                     return c;
                 },
                 "edge needs at least 2 points"},
        BadShape{"ZeroScale",
                 [](GameObject& o) -> Collider2D* {
                     // The box's own size is good here; only the scale flattens it, so the area
                     // has to be judged on the scaled corners.
                     o.transform().SetLocalScale({0, 1, 1});
                     return o.AddComponent<BoxCollider2D>();
                 },
                 "polygon has no area"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Shapes, FixingABadShapeBringsItIn) {
    Log::BeginCapture();
    GameObject& o = scene->CreateObject("Thing");
    auto* c = o.AddComponent<CircleCollider2D>();
    c->radius = 0;
    Steps(1);
    Log::EndCapture();
    EXPECT_FALSE(c->InWorld());
    // A plain field write tells the world nothing. The next step has to notice the new radius and
    // try again a shape it had left out.
    c->radius = 0.5f;
    Steps(1);
    EXPECT_TRUE(c->InWorld());
    EXPECT_TRUE(Inside({0.4f, 0}));
}

TEST(PolygonTools, SplitsIntoConvexPiecesThatCoverTheOutline) {
    struct Case {
        const char* name;
        std::vector<Vector2> outline;
        float area;
    };
    // Twelve corners on the unit circle make a convex outline, but one above the limit of eight
    // passed below, so it must be split all the same.
    std::vector<Vector2> twelve;
    for (int i = 0; i < 12; ++i) {
        float a = float(i) * 2 * math::Pi / 12;
        twelve.push_back({std::cos(a), std::sin(a)});
    }
    // The areas are positive whichever way the outline winds, so the clockwise square also expects
    // 1. The L is a 2 by 2 square less its 1 by 1 notch, which gives 3.
    const Case cases[] = {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
        {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1},
        {"L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 3},
        {"twelve corners", twelve, PolygonTools::SignedArea(twelve)},
        {"repeated points", {{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, 1},
    };
    for (const Case& c : cases) {
        std::string problem;
        auto pieces = PolygonTools::ConvexPieces(c.outline, 8, 1e-3f, 1e-4f, problem);
        ASSERT_FALSE(pieces.empty()) << c.name << ": " << problem;
        float area = 0;
        for (const auto& p : pieces) {
            EXPECT_LE(p.size(), 8u) << c.name;
            EXPECT_TRUE(PolygonTools::IsConvex(p)) << c.name;
            EXPECT_GT(PolygonTools::SignedArea(p), 0) << c.name << ": pieces wind counter-clockwise";
            area += PolygonTools::SignedArea(p);
        }
        // Each piece must have a positive area, so none can cancel another in the sum: a gap would
        // make it too small and an overlap too large.
        EXPECT_NEAR(area, c.area, 1e-4f) << c.name;
    }
}

TEST(PolygonTools, AStarThatWindsTwiceIsNotConvex) {
    std::vector<Vector2> star;
    for (int i = 0; i < 5; ++i) {
        // Each corner lies 144 degrees on from the last, so the five steps go round twice. All the
        // turns have the same direction, and a check of turn direction alone would take the star
        // for convex.
        float a = float(i * 2) * 2 * math::Pi / 5;
        star.push_back({std::cos(a), std::sin(a)});
    }
    EXPECT_FALSE(PolygonTools::IsConvex(star));
    std::string problem;
    EXPECT_TRUE(PolygonTools::ConvexPieces(star, 8, 1e-3f, 1e-4f, problem).empty());
    EXPECT_EQ(problem, "crosses itself");
}

} // namespace
} // namespace ct::test
