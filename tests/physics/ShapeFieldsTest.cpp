// A collider whose fields and transforms are as last step keeps its shape
// without building it again; so a field of any collider kind written directly
// (no setter tells the world) must still reach the world by the next step, and
// so must a change back to the value it had before.
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "PhysicsTestEngine.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PolygonCollider2D.h"

namespace ct::test {
namespace {

struct FieldChange {
    const char* name;
    // Adds the collider to "Shape" (at the origin) and returns it.
    std::function<Collider2D*(GameObject&)> make;
    std::function<void(Collider2D&)> change, undo;
    std::optional<Vector2> before;  // a world point covered only before the change (none for growth)
    Vector2 after;                  // one covered only after it
};

void PrintTo(const FieldChange& c, std::ostream* os) { *os << c.name; }

// Edges have no inside: a short ray down through the point finds them.
bool Covers(Scene& s, Vector2 p) {
    if (Collider2D* c = Physics2D::OverlapPoint(s, p)) return c->gameObject().name == "Shape";
    RaycastHit2D hit = Physics2D::Raycast(s, p + Vector2{0, 0.05f}, {0, -1}, 0.1f);
    return hit.collider && hit.collider->gameObject().name == "Shape";
}

template <class T> T& As(Collider2D& c) { return static_cast<T&>(c); }

class ShapeFields : public PhysicsTest, public ::testing::WithParamInterface<std::tuple<FieldChange, bool>> {};

TEST_P(ShapeFields, AFieldWrittenDirectlyReachesTheWorldByTheNextStepAndSoDoesTheOldValue) {
    const auto& [c, onBody] = GetParam();
    GameObject& shape = scene->CreateObject("Shape");
    if (onBody) shape.AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
    Collider2D* collider = c.make(shape);
    Steps(3);
    if (c.before) {
        ASSERT_TRUE(Covers(*scene, *c.before));
    }
    ASSERT_FALSE(Covers(*scene, c.after));

    c.change(*collider);
    Steps(1);
    EXPECT_TRUE(Covers(*scene, c.after));
    if (c.before) {
        EXPECT_FALSE(Covers(*scene, *c.before));
    }
    Steps(2);
    EXPECT_TRUE(Covers(*scene, c.after)) << "and it stays so";

    c.undo(*collider);
    Steps(1);
    if (c.before) {
        EXPECT_TRUE(Covers(*scene, *c.before)) << "back to the shape it had";
    }
    EXPECT_FALSE(Covers(*scene, c.after)) << "back to the shape it had";
}

INSTANTIATE_TEST_SUITE_P(
    Physics, ShapeFields,
    ::testing::Combine(
        ::testing::Values(
            // Each changes one number only, so a field the shape check left out would show.
            FieldChange{"BoxHeight", [](GameObject& o) { return o.AddComponent<BoxCollider2D>(); },
                        [](Collider2D& k) { As<BoxCollider2D>(k).size.y = 4; },
                        [](Collider2D& k) { As<BoxCollider2D>(k).size.y = 1; }, std::nullopt, {0, 1.8f}},
            FieldChange{"BoxWidth", [](GameObject& o) { return o.AddComponent<BoxCollider2D>(); },
                        [](Collider2D& k) { As<BoxCollider2D>(k).size.x = 4; },
                        [](Collider2D& k) { As<BoxCollider2D>(k).size.x = 1; }, std::nullopt, {1.8f, 0}},
            FieldChange{"CircleRadius",
                        [](GameObject& o) {
                            auto* k = o.AddComponent<CircleCollider2D>();
                            k->offset = {0, 1};
                            return k;
                        },
                        [](Collider2D& k) { As<CircleCollider2D>(k).radius = 2; },
                        [](Collider2D& k) { As<CircleCollider2D>(k).radius = 0.5f; }, std::nullopt, {0, -0.8f}},
            FieldChange{"CapsuleHeight", [](GameObject& o) { return o.AddComponent<CapsuleCollider2D>(); },
                        [](Collider2D& k) { As<CapsuleCollider2D>(k).size.y = 3; },
                        [](Collider2D& k) { As<CapsuleCollider2D>(k).size.y = 1; }, std::nullopt, {0, 1.3f}},
            FieldChange{"CapsuleWidth", [](GameObject& o) { return o.AddComponent<CapsuleCollider2D>(); },
                        [](Collider2D& k) { As<CapsuleCollider2D>(k).size.x = 1; },
                        [](Collider2D& k) { As<CapsuleCollider2D>(k).size.x = 0.5f; }, std::nullopt,
                        {0.45f, 0}},
            FieldChange{"CapsuleDirection",
                        [](GameObject& o) {
                            auto* k = o.AddComponent<CapsuleCollider2D>();
                            k->size = {0.5f, 2};
                            return k;
                        },
                        [](Collider2D& k) { As<CapsuleCollider2D>(k).direction = CapsuleDirection2D::Horizontal; },
                        [](Collider2D& k) { As<CapsuleCollider2D>(k).direction = CapsuleDirection2D::Vertical; },
                        std::nullopt, {0.8f, 0}},
            FieldChange{"PolygonPoint", [](GameObject& o) { return o.AddComponent<PolygonCollider2D>(); },
                        [](Collider2D& k) { As<PolygonCollider2D>(k).points[2] = {3, 3}; },
                        [](Collider2D& k) { As<PolygonCollider2D>(k).points[2] = {0.5f, 0.5f}; },
                        std::nullopt, {1.5f, 1.4f}},
            // The fourth point's numbers come after the first eight of the key.
            FieldChange{"PolygonLastPoint", [](GameObject& o) { return o.AddComponent<PolygonCollider2D>(); },
                        [](Collider2D& k) { As<PolygonCollider2D>(k).points[3] = {-3, 3}; },
                        [](Collider2D& k) { As<PolygonCollider2D>(k).points[3] = {-0.5f, 0.5f}; },
                        std::nullopt, {-1.5f, 1.4f}},
            FieldChange{"EdgePoint", [](GameObject& o) { return o.AddComponent<EdgeCollider2D>(); },
                        [](Collider2D& k) { As<EdgeCollider2D>(k).points[1] = {0.5f, 2}; },
                        [](Collider2D& k) { As<EdgeCollider2D>(k).points[1] = {0.5f, 0}; }, Vector2{0.4f, 0},
                        {0, 1}},
            FieldChange{"Offset", [](GameObject& o) { return o.AddComponent<CircleCollider2D>(); },
                        [](Collider2D& k) { k.offset = {3, 0}; }, [](Collider2D& k) { k.offset = {0, 0}; },
                        Vector2{0, 0}, {3, 0}}),
        ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<FieldChange, bool>>& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "OnABody" : "Scenery");
    });

// A collider on its body's own object keeps the map into the body while the
// object only travels; turning or scaling the object must still reach the world.
struct OwnChange {
    const char* name;
    std::function<void(Transform&)> change, undo;
    Vector2 after;  // covered only after the change
};

void PrintTo(const OwnChange& c, std::ostream* os) { *os << c.name; }

class BodysOwnCollider : public PhysicsTest, public ::testing::WithParamInterface<OwnChange> {};

TEST_P(BodysOwnCollider, FollowsItsObjectsTurnAndScaleAsItTravels) {
    const OwnChange& c = GetParam();
    GameObject& shape = Box("Shape", {0, 0}, {1, 1}, RigidbodyType2D::Kinematic);
    Transform& t = shape.transform();
    for (int i = 1; i <= 3; ++i) {
        t.SetPosition({0.5f * float(i), 0, 0});  // travels: the map stays
        Steps(1);
    }
    t.SetPosition({0, 0, 0});
    Steps(1);
    ASSERT_TRUE(Covers(*scene, {0, 0}));
    ASSERT_FALSE(Covers(*scene, c.after));

    c.change(t);
    Steps(1);
    EXPECT_TRUE(Covers(*scene, c.after));
    t.SetPosition({0, 0.001f, 0});
    Steps(1);
    EXPECT_TRUE(Covers(*scene, c.after)) << "and it keeps that shape as it travels";

    c.undo(t);
    Steps(1);
    EXPECT_FALSE(Covers(*scene, c.after)) << "back to the shape it had";
    EXPECT_TRUE(Covers(*scene, {0.45f, 0.45f}));
}

INSTANTIATE_TEST_SUITE_P(
    Physics, BodysOwnCollider,
    ::testing::Values(
        OwnChange{"Turned", [](Transform& t) { t.SetLocalRotation(Quaternion::Euler(0, 0, 45)); },
                  [](Transform& t) { t.SetLocalRotation(Quaternion::Euler(0, 0, 0)); }, {0.65f, 0}},
        OwnChange{"Scaled", [](Transform& t) { t.SetLocalScale({3, 1, 1}); },
                  [](Transform& t) { t.SetLocalScale({1, 1, 1}); }, {1.2f, 0}},
        OwnChange{"Mirrored", [](Transform& t) { t.SetLocalScale({-2, 1, 1}); },
                  [](Transform& t) { t.SetLocalScale({1, 1, 1}); }, {-0.8f, 0}}),
    [](const ::testing::TestParamInfo<OwnChange>& info) { return std::string(info.param.name); });

} // namespace
} // namespace ct::test
