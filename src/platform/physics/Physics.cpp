/*
 * Connects physics to the engine: one function installs a factory that hands each scene a
 * PhysicsWorld of its own, and the other registers the component types under the names used in
 * scene files.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace ct {

void InstallPhysics(Engine& engine) {
    engine.AddSceneSystem([](Scene& scene) { return std::make_unique<PhysicsWorld>(scene); });
}

void RegisterPhysicsComponents(TypeRegistry& types) {
    types.Register<Rigidbody2D>("Rigidbody2D");
    // Collider2D has to come before the shapes below, which name it as their base, just as it
    // names Behaviour.
    types.Register<Collider2D>("Collider2D", "Behaviour");
    types.Register<BoxCollider2D>("BoxCollider2D", "Collider2D");
    types.Register<CircleCollider2D>("CircleCollider2D", "Collider2D");
    types.Register<CapsuleCollider2D>("CapsuleCollider2D", "Collider2D");
    types.Register<PolygonCollider2D>("PolygonCollider2D", "Collider2D");
    types.Register<EdgeCollider2D>("EdgeCollider2D", "Collider2D");
}

} // namespace ct
