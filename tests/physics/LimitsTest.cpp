// What Box2D must never be handed: rays that round onto their own start, and
// colliders of absurd sizes or positions from data.
#include "PhysicsTestEngine.h"
#include "platform/core/Reflection.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/Physics2D.h"

namespace ct::test {
namespace {

// A context for reading plain values such as numbers and vectors. It takes what the base needs
// from the engine and refuses object references, so a field that unexpectedly asks for one fails
// with a FieldError.
class NoRefs : public ReadContext {
public:
    explicit NoRefs(Engine& e) : ReadContext(e.assets(), e.project(), e.types()) {}
    GameObject* ResolveObject(const Json&) override { throw FieldError("no references here"); }
};

class PhysicsLimits : public PhysicsTest {};

TEST_F(PhysicsLimits, AShortRayFarAwayFindsNothingInsteadOfAborting) {
    Box("Ground", {1e7f, -1}, {4, 1});
    // At x = 1e7 a float steps by 1, so a ray of 0.1 ends where it starts.
    RaycastHit2D hit = Physics2D::Raycast(*scene, {1e7f, 0.5f}, {0, -1}, 0.1f, LayerMask::Everything());
    EXPECT_FALSE(hit);
    // From y = 0.5 a length of 4 reaches -3.5, well past the ground's top at -0.5, while the short
    // ray stops at 0.4.
    hit = Physics2D::Raycast(*scene, {1e7f, 0.5f}, {0, -1}, 4, LayerMask::Everything());
    EXPECT_TRUE(hit) << "a ray long enough to leave its start still works";
}

TEST_F(PhysicsLimits, AbsurdSizesAndPointsAreRefusedAndTheFieldKeepsItsValue) {
    NoRefs ctx(*engine);
    GameObject& o = scene->CreateObject("Thing");
    auto* box = o.AddComponent<BoxCollider2D>();
    box->size = {1, 2};
    auto* circle = o.AddComponent<CircleCollider2D>();
    circle->radius = 0.5f;
    auto* edge = o.AddComponent<EdgeCollider2D>();
    // A copy of the points the collider starts with, to compare against after the refused write.
    const std::vector<Vector2> edgeBefore = edge->points;
    struct Case {
        Component* component;
        const char* type;
        const char* field;
        Json value;
        const char* message;
    };
    // 1e30 fits in a float but is out of range, while 1e39 exceeds what a float can hold, so the
    // two give different messages. The offset is looked up on Collider2D, the base type, though
    // the component is the box.
    const Case cases[] = {
        {box, "BoxCollider2D", "size", Json::array({1e30, 1}), "1e+30 is outside -10000 to 10000"},
        {box, "BoxCollider2D", "size", Json::array({1e39, 1}), "too large for a float"},
        {box, "Collider2D", "offset", Json::array({0, -2e5}), "-200000 is outside -100000 to 100000"},
        {circle, "CircleCollider2D", "radius", 5e4, "50000 is outside -10000 to 10000"},
        {edge, "EdgeCollider2D", "points", Json::array({Json::array({0, 0}), Json::array({1e6, 0})}),
         "1000000 is outside -100000 to 100000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "." + c.field + " = " + c.value.dump());
        const FieldInfo* f = engine->types().Find(c.type)->FindField(c.field);
        ASSERT_NE(f, nullptr);
        try {
            f->set(*c.component, c.value, ctx);
            // Reached only when set accepts the value. It records a failure without throwing, so
            // the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const FieldError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // The refused sizes had a valid second number, 1, so finding 2 here also rules out a
    // half-finished write.
    EXPECT_EQ(box->size, Vector2(1, 2));
    EXPECT_EQ(box->offset, Vector2(0, 0));
    EXPECT_EQ(circle->radius, 0.5f);
    EXPECT_EQ(edge->points, edgeBefore);
    // The kept values must still make a world that can run a frame.
    engine->Frame(1.f / 60.f);
}

} // namespace
} // namespace ct::test
