#pragma once
// The physics layer's entry points, called once at start-up (main and tests).
namespace ct {

class Engine;
class TypeRegistry;

/// Gives every scene the engine makes from now on its PhysicsWorld.
void InstallPhysics(Engine& engine);

/// Registers Rigidbody2D, Collider2D and the collider shapes with their fields,
/// so scene files can name them ("bodyType": "Dynamic", "size": [1, 2], ...).
/// Colliders inherit "enabled" from "Behaviour": call RegisterCoreComponents first.
void RegisterPhysicsComponents(TypeRegistry& types);

} // namespace ct
