// Colliders that have not moved are not rebuilt each step; so every kind of
// change after they settled must still reach the world by the next step:
// ancestors moved, turned or scaled, a new parent, changed fields, a body
// added above a piece of scenery.
#include <functional>
#include <ostream>
#include <string>

#include "PhysicsTestEngine.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"

namespace ct::test {
namespace {

struct Change {
    const char* name;
    // Applied to a 1 x 1 box "Box" at (1, 0) below "Parent" (at the origin) below
    // "Top" (at the origin); "Other" stands at (10, 10). The box is scenery, or
    // rides on a kinematic body on Parent when `onBody`.
    std::function<void(Scene& s)> apply;
    Vector2 inside, outside;  // world points in and out of the box after the change
};

void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

class ColliderFollows : public PhysicsTest, public ::testing::WithParamInterface<std::tuple<Change, bool>> {};

Transform& T(Scene& s, const char* path) { return s.Find(path)->transform(); }

TEST_P(ColliderFollows, EveryChangeReachesTheWorldByTheNextStep) {
    const auto& [change, onBody] = GetParam();
    GameObject& top = scene->CreateObject("Top");
    GameObject& parent = scene->CreateObject("Parent", &top.transform());
    if (onBody) parent.AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
    Box("Box", {1, 0}, {1, 1}, std::nullopt, &parent.transform());
    scene->CreateObject("Other").transform().SetPosition({10, 10, 0});
    auto at = [&](Vector2 p) {
        Collider2D* c = Physics2D::OverlapPoint(*scene, p);
        return c ? c->gameObject().name : std::string("none");
    };
    Steps(3);
    ASSERT_EQ(at({1, 0}), "Box");

    change.apply(*scene);
    Steps(1);
    EXPECT_EQ(at(change.inside), "Box");
    EXPECT_EQ(at(change.outside), "none");
    Steps(2);
    EXPECT_EQ(at(change.inside), "Box") << "and it stays there";
}

INSTANTIATE_TEST_SUITE_P(
    Physics, ColliderFollows,
    ::testing::Combine(
        ::testing::Values(
            Change{"TopMoved", [](Scene& s) { T(s, "Top").SetPosition({0, 5, 0}); }, {1, 5}, {1, 0}},
            Change{"TopScaled", [](Scene& s) { T(s, "Top").SetLocalScale({3, 1, 1}); }, {3.2f, 0}, {1, 0}},
            Change{"TopTurned", [](Scene& s) { T(s, "Top").SetLocalRotation(Quaternion::Euler(0, 0, 90)); },
                   {0, 1}, {1, 0}},
            Change{"ParentMoved", [](Scene& s) { T(s, "Top/Parent").SetLocalPosition({-4, 0, 0}); },
                   {-3, 0}, {1, 0}},
            Change{"BoxMoved", [](Scene& s) { T(s, "Top/Parent/Box").SetLocalPosition({1, 2, 0}); }, {1, 2},
                   {1, 0}},
            Change{"BoxReparented",
                   [](Scene& s) { T(s, "Top/Parent/Box").SetParent(&T(s, "Other"), false); }, {11, 10}, {1, 0}},
            Change{"SizeChanged",
                   [](Scene& s) { s.Find("Top/Parent/Box")->GetComponent<BoxCollider2D>()->size = {4, 1}; },
                   {2.8f, 0}, {1, 0.8f}},
            Change{"OffsetChanged",
                   [](Scene& s) { s.Find("Top/Parent/Box")->GetComponent<BoxCollider2D>()->offset = {0, -3}; },
                   {1, -3}, {1, 0}}),
        ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<Change, bool>>& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "OnABody" : "Scenery");
    });

// A piece of scenery that gets a body above it rides on that body from then on.
TEST_F(PhysicsTest, SceneryThatGetsABodyAboveItMovesWithTheBody) {
    GameObject& parent = scene->CreateObject("Parent");
    Box("Box", {0, 0}, {1, 1}, std::nullopt, &parent.transform());
    Steps(3);
    auto* rb = parent.AddComponent<Rigidbody2D>();
    rb->bodyType = RigidbodyType2D::Kinematic;
    Steps(1);
    rb->SetVelocity({5, 0});
    Steps(10);
    Collider2D* c = Physics2D::OverlapPoint(*scene, {1, 0});
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->gameObject().name, "Box");
    EXPECT_EQ(c->attachedRigidbody(), rb);
    EXPECT_EQ(Physics2D::OverlapPoint(*scene, {-0.3f, 0}), nullptr);
}

} // namespace
} // namespace ct::test
