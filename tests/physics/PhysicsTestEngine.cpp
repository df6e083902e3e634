/*
 * Builds an engine with physics on top of the bare test engine, gives every PhysicsTest a new
 * scene and turns contact callbacks into a log that tests can search. The object helpers fill that
 * scene, Steps advances it by the fixed time step, and the events heard on the way are appended to
 * each probe's entries. A probe stores the entry first and calls the test's handler second, so the
 * log already holds the event when a handler changes the world.
 */
#include "PhysicsTestEngine.h"

#include "platform/core/CoreComponents.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/TestEngine.h"

namespace ct::test {

std::unique_ptr<Engine> MakePhysicsEngine() {
    auto engine = MakeBareEngine();
    InstallPhysics(*engine);
    RegisterCoreComponents(engine->types());
    RegisterPhysicsComponents(engine->types());
    return engine;
}

namespace {
// A null collider gets a readable placeholder, so recording an event never fails on it.
std::string NameOf(const Collider2D* c) { return c ? c->gameObject().name : std::string("<none>"); }
} // namespace

int ContactProbe::Count(const std::string& kind) const {
    int n = 0;
    // The comparison adds 1 or 0 to the count.
    for (const Entry& e : entries) n += e.kind == kind;
    return n;
}

int ContactProbe::Count(const std::string& kind, const std::string& other) const {
    int n = 0;
    for (const Entry& e : entries) n += e.kind == kind && e.other == other;
    return n;
}

// Returns the earliest match, or null if there is none. The pointer leads into entries, so
// recording another event may invalidate it.
const ContactProbe::Entry* ContactProbe::First(const std::string& kind) const {
    for (const Entry& e : entries)
        if (e.kind == kind) return &e;
    return nullptr;
}

void ContactProbe::OnCollisionEnter(const Collision2D& c) {
    // The entry keeps copies of both names, which stay readable after the objects are destroyed.
    entries.push_back({"enter", c.gameObject->name, NameOf(c.otherCollider), c});
    if (onEnter) onEnter(c);
}

void ContactProbe::OnCollisionExit(const Collision2D& c) {
    entries.push_back({"exit", c.gameObject->name, NameOf(c.otherCollider), c});
    if (onExit) onExit(c);
}

void ContactProbe::OnTriggerEnter(Collider2D& other) {
    // Trigger hooks receive only the other collider, so the own collider's name stays empty and
    // the collision is a default one.
    entries.push_back({"trigger-enter", other.gameObject().name, "", {}});
    if (onTriggerEnter) onTriggerEnter(other);
}

void ContactProbe::OnTriggerExit(Collider2D& other) {
    entries.push_back({"trigger-exit", other.gameObject().name, "", {}});
}

void PhysicsTest::SetUp() {
    engine = MakePhysicsEngine();
    scene = &engine->NewEmptyScene();
}

GameObject& PhysicsTest::Box(const std::string& name, Vector2 at, Vector2 size, std::optional<RigidbodyType2D> type,
                             Transform* parent) {
    // The parent is set before the position, so a child's coordinates are given in world space,
    // not relative to its parent.
    GameObject& o = scene->CreateObject(name, parent);
    o.transform().SetPosition(at);
    if (type) o.AddComponent<Rigidbody2D>()->bodyType = *type;
    o.AddComponent<BoxCollider2D>()->size = size;
    return o;
}

GameObject& PhysicsTest::Circle(const std::string& name, Vector2 at, float radius,
                                std::optional<RigidbodyType2D> type) {
    GameObject& o = scene->CreateObject(name);
    o.transform().SetPosition(at);
    if (type) o.AddComponent<Rigidbody2D>()->bodyType = *type;
    o.AddComponent<CircleCollider2D>()->radius = radius;
    return o;
}

GameObject& PhysicsTest::Ground(const std::string& name) { return Box(name, {0, -0.5f}, {40, 1}); }

void PhysicsTest::Steps(int n) { engine->Advance(n, Time::kFixedDeltaTime); }

// Dereferenced without a check, so it needs a scene from an engine that has physics installed.
PhysicsWorld& PhysicsTest::world() { return *scene->System<PhysicsWorld>(); }

} // namespace ct::test
