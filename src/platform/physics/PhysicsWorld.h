#pragma once
// PhysicsWorld: the 2D physics of one scene (a Box2D world behind it).
//
// InstallPhysics (Physics.h) gives every scene one. Each 0.02 s physics step,
// after every OnPhysicsStep of that step, it:
//   1. brings the world up to date: new, changed, enabled, disabled, hidden and
//      destroyed bodies and colliders; transforms moved by code (or by a moving
//      parent) put their bodies there, velocity kept;
//   2. steps Box2D (8 velocity and 3 position iterations);
//   3. writes the bodies' poses back to their transforms (world to local through
//      the parent; children before parents, so a moving parent carries a child
//      body in the next step);
//   4. delivers the contact and trigger events found in the step. Box2D is not
//      stepping then, so receivers may change bodies, colliders and objects.
// A time scale of 0 stops the steps, and with them every body.
//
// The layer collision matrix comes from the project (Project::LayersCollide).
// Bodies at rest fall asleep; anything that moves a collider or adds one wakes
// the bodies around it, so a trap shown next to a character standing still
// still touches it.
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/SceneSystem.h"
#include "platform/physics/ContactLedger.h"
#include "platform/physics/ShapeKey.h"

class b2World;
class b2Body;

namespace ct {

class Scene;
class Project;
class Rigidbody2D;
class Collider2D;

class PhysicsWorld : public SceneSystem {
public:
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    void PhysicsStep(float dt) override;

    Scene& scene() const { return scene_; }
    /// Gravity before each body's gravity scale, units/s^2; (0, -9.81) by default.
    Vector2 gravity() const;
    void SetGravity(Vector2 g);

    /// Brings bodies and fixtures up to date with the components. The step does a
    /// full pass; queries call it with `full` false, which only handles what
    /// hooks flagged (colliders enabled, disabled, created; bodies added).
    void Refresh(bool full);

    // Measurements for benchmarks and the console.
    /// Wall-clock seconds the last Box2D step took (the step alone).
    double lastStepSeconds() const { return lastStepSeconds_; }
    /// Wall-clock seconds of the whole last PhysicsStep (sync, step, write-back, events).
    double lastPhysicsStepSeconds() const { return lastPhysicsStepSeconds_; }
    /// The same two, summed over every step since the world was made.
    double totalStepSeconds() const { return totalStepSeconds_; }
    double totalPhysicsStepSeconds() const { return totalPhysicsStepSeconds_; }
    uint64_t stepCount() const { return steps_; }
    /// Box2D bodies, the static ones of scenery colliders included.
    int bodyCount() const;
    /// Pairs of colliders touching now.
    size_t touchingPairs() const { return ledger_.pairCount(); }

    // Physics internals: components and queries use these.
    b2World& box2d() { return *world_; }
    /// A static body without fixtures that frozen axes are tied to.
    b2Body& ground() { return *ground_; }
    const Project& project() const { return project_; }
    void Add(Rigidbody2D& body);
    void Remove(Rigidbody2D& body);
    void Add(Collider2D& collider);
    void Remove(Collider2D& collider);
    /// Some component needs a look before the next query or step.
    void MarkDirty() { dirty_ = true; }
    /// Rigid bodies came or went: colliders must find their bodies again.
    void MarkStructureChanged() { dirty_ = structureChanged_ = true; }
    /// Something about `body` changed outside a step (moved, reshaped, retyped,
    /// refiltered, enabled): wakes the sleeping bodies that overlap its fixtures
    /// (and the body), and makes Box2D look for its new contacts at the start of
    /// the next step rather than the end, so a contact that is remade at once
    /// reads as unbroken.
    void Disturb(b2Body& body);
    /// Scratch space for collider geometry, reused to avoid allocations.
    std::vector<float>& geometryScratch() { return scratch_; }
    ShapeKey& shapeKeyScratch() { return keyScratch_; }

private:
    class Callbacks;

    Scene& scene_;
    const Project& project_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<Callbacks> callbacks_;
    b2Body* ground_ = nullptr;
    ContactLedger ledger_;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    std::vector<std::pair<int, Rigidbody2D*>> writeOrder_;
    std::vector<float> scratch_;
    ShapeKey keyScratch_;
    bool dirty_ = true;
    bool structureChanged_ = true;
    double lastStepSeconds_ = 0;
    double lastPhysicsStepSeconds_ = 0;
    double totalStepSeconds_ = 0;
    double totalPhysicsStepSeconds_ = 0;
    uint64_t steps_ = 0;
};

} // namespace ct
