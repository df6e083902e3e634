// The physics components as scene files see them: names, fields, enums.
#include "PhysicsTestEngine.h"
#include "platform/core/Reflection.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CapsuleCollider2D.h"

namespace ct::test {
namespace {

// Looks physics components up by name in the engine's type registry, writes their fields from JSON
// through each field's set function, and reads the C++ members back to see what arrived. Each
// write is given this context, which passes on the engine's assets, project and types but throws
// when asked for an object, so the fields used here must be plain values, enums or vectors. The
// second test sends a string to a vector field and expects a FieldError with the old value intact.
class NoRefs : public ReadContext {
public:
    explicit NoRefs(Engine& e) : ReadContext(e.assets(), e.project(), e.types()) {}
    GameObject* ResolveObject(const Json&) override { throw FieldError("no references here"); }
};

TEST(PhysicsReflection, ScenesSetBodyAndColliderFieldsByName) {
    auto engine = MakePhysicsEngine();
    Scene& scene = engine->NewEmptyScene();
    NoRefs ctx(*engine);
    const TypeRegistry& types = engine->types();

    // The ASSERT macros return from this lambda only, not from the test. An unknown type or field
    // is recorded as a failure and its write skipped, while the set calls after it still run.
    auto set = [&](Component& c, const char* type, const char* field, const Json& value) {
        const TypeInfo* info = types.Find(type);
        ASSERT_NE(info, nullptr) << type;
        const FieldInfo* f = info->FindField(field);
        ASSERT_NE(f, nullptr) << type << "." << field;
        f->set(c, value, ctx);
    };

    GameObject& o = scene.CreateObject("Thing");
    auto* rb = o.AddComponent<Rigidbody2D>();
    set(*rb, "Rigidbody2D", "bodyType", "Kinematic");
    set(*rb, "Rigidbody2D", "gravityScale", 3);
    set(*rb, "Rigidbody2D", "freezeRotation", true);
    set(*rb, "Rigidbody2D", "velocity", Json::array({1, 2}));
    EXPECT_EQ(rb->bodyType, RigidbodyType2D::Kinematic);
    EXPECT_EQ(rb->gravityScale, 3);
    EXPECT_TRUE(rb->freezeRotation);
    EXPECT_EQ(rb->velocity(), Vector2(1, 2)) << "velocity goes to the body through its property";

    auto* box = o.AddComponent<BoxCollider2D>();
    set(*box, "BoxCollider2D", "size", Json::array({2, 3}));
    set(*box, "BoxCollider2D", "isTrigger", true);  // inherited from Collider2D
    set(*box, "BoxCollider2D", "offset", Json::array({0.5, 0}));
    EXPECT_EQ(box->size, Vector2(2, 3));
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(box->offset, Vector2(0.5f, 0));
    set(*box, "BoxCollider2D", "enabled", false);  // from Behaviour, through SetEnabled
    EXPECT_FALSE(box->enabled);

    auto* cap = o.AddComponent<CapsuleCollider2D>();
    set(*cap, "CapsuleCollider2D", "direction", "Horizontal");
    EXPECT_EQ(cap->direction, CapsuleDirection2D::Horizontal);

    for (const char* name : {"Rigidbody2D", "BoxCollider2D", "CircleCollider2D", "CapsuleCollider2D",
                             "PolygonCollider2D", "EdgeCollider2D"})
        EXPECT_NE(types.Create(name), nullptr) << name;
    EXPECT_TRUE(types.Find("CircleCollider2D")->IsA("Collider2D"));
}

TEST(PhysicsReflection, AWrongValueIsAClearErrorAndKeepsTheField) {
    auto engine = MakePhysicsEngine();
    Scene& scene = engine->NewEmptyScene();
    NoRefs ctx(*engine);
    auto* box = scene.CreateObject("Thing").AddComponent<BoxCollider2D>();
    // Not the default size, so a failed write that reset the field would show in the last check.
    box->size = {2, 3};
    const FieldInfo* f = engine->types().Find("BoxCollider2D")->FindField("size");
    try {
        f->set(*box, "big", ctx);
        // FAIL also returns from the test, so a set that accepts the string never gets as far as
        // the size check.
        FAIL() << "a string is no size";
    } catch (const FieldError& e) {
        EXPECT_FALSE(std::string(e.what()).empty());
    }
    EXPECT_EQ(box->size, Vector2(2, 3));
}

} // namespace
} // namespace ct::test
