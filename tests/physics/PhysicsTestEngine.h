#pragma once
// Helpers for the physics tests: an engine with physics installed, objects made
// in code, and a behaviour that records the contact events it hears.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace ct::test {

/// A bare test engine with the physics world installed and its components registered.
std::unique_ptr<Engine> MakePhysicsEngine();

/// Records every contact hook as "enter", "exit", "trigger-enter", "trigger-exit".
class ContactProbe : public Behaviour {
public:
    struct Entry {
        std::string kind;
        std::string other;      // the other object's name
        std::string ownCollider;  // name of the object of the receiver's collider
        Collision2D collision;  // pointers valid only while the objects live
    };
    std::vector<Entry> entries;
    std::function<void(const Collision2D&)> onEnter;
    std::function<void(const Collision2D&)> onExit;
    std::function<void(Collider2D&)> onTriggerEnter;

    int Count(const std::string& kind) const;
    int Count(const std::string& kind, const std::string& other) const;
    const Entry* First(const std::string& kind) const;

    void OnCollisionEnter(const Collision2D& c) override;
    void OnCollisionExit(const Collision2D& c) override;
    void OnTriggerEnter(Collider2D& other) override;
    void OnTriggerExit(Collider2D& other) override;
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override;

    /// An object at `at` with a box collider of `size`; with a rigid body of
    /// `type` when given, else scenery.
    GameObject& Box(const std::string& name, Vector2 at, Vector2 size,
                    std::optional<RigidbodyType2D> type = std::nullopt, Transform* parent = nullptr);
    GameObject& Circle(const std::string& name, Vector2 at, float radius,
                       std::optional<RigidbodyType2D> type = std::nullopt);
    /// Wide static ground whose top is at y = 0.
    GameObject& Ground(const std::string& name = "Ground");
    ContactProbe& Probe(GameObject& o) { return *o.AddComponent<ContactProbe>(); }

    /// Runs `n` frames of exactly one physics step each.
    void Steps(int n);
    PhysicsWorld& world();

    std::unique_ptr<Engine> engine;
    Scene* scene = nullptr;
};

} // namespace ct::test
