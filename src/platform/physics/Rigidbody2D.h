#pragma once
// Rigidbody2D: puts an object under the physics simulation.
//
// The colliders of the object, and of its children that have no rigid body of
// their own, move with this body. After every physics step the body's pose is
// written to the transform; moving the transform from code (or moving a parent)
// puts the body there before the next step and keeps its velocity.
//
// Units: positions in world units, velocities in units per second, angles in
// degrees, angular velocity in degrees per second, mass in mass units (a force
// of 1 accelerates a mass of 1 by 1 unit/s^2). Gravity is (0, -9.81) times
// gravityScale. Box2D limits travel to 2 units per 0.02 s step, so speeds above
// 100 units/s are cut down to 100 by the step.
//
// The public fields may be changed at any time; a change takes effect before the
// next step, or at once when any of the operations below is called (so setting
// bodyType and then SetVelocity works as written). Traps:
//   - A static body ignores velocity and forces; a kinematic one moves only by
//     its velocity and is not pushed by anything.
//   - `mass` is the body's mass whatever the size of its colliders.
//   - A frozen axis holds against impulses and contacts; velocity along it reads 0.
//   - Hiding the object, or `simulated = false`, takes the body and its colliders
//     out of the world (contacts end, queries miss it).
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/BodyPose.h"

class b2Body;
class b2Joint;

namespace ct {

template <class T> class TypeBuilder;
class PhysicsWorld;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D {
    /// A force (mass units x units/s^2) acting through the next physics step.
    Force,
    /// An instant change of momentum: velocity changes by impulse / mass at once.
    Impulse,
};

class Rigidbody2D : public Component {
public:
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    /// Must be above 0 (smaller values count as 0.0001 and are reported).
    float mass = 1;
    float gravityScale = 1;
    /// Linear and angular damping: the fraction of speed lost per second, roughly.
    float drag = 0;
    float angularDrag = 0.05f;
    bool freezeRotation = false;
    bool freezePositionX = false;
    bool freezePositionY = false;
    bool simulated = true;

    ~Rigidbody2D() override;

    Vector2 velocity() const;
    void SetVelocity(Vector2 v);
    /// Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    /// Pushes the body at its centre of mass. Ignored by kinematic and static bodies.
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    /// Moves the body to `position` through the next physics step, for things
    /// that are moved a set distance per step (flyers, shots): the body travels
    /// there at the speed that takes it there in one step, so contacts are found
    /// on the way (a dynamic body does not tunnel through static ground),
    /// drawing is smooth between steps, and its own velocity is put back after
    /// the step. The last call before a step wins; the transform gets there
    /// after the step. A static body, or one not yet in a world, is put there
    /// at once. Setting the transform instead teleports: no sweep, no smoothing.
    void MovePosition(Vector2 position);

    /// Where the body is (its object's world position after the last step or move).
    Vector2 position() const;
    /// Its turn about the screen axis, degrees.
    float rotation() const;
    /// The position between the last two physics steps, `alpha` 0 (the one before)
    /// to 1 (the last one); the renderer uses it to draw smoothly between steps.
    Vector2 InterpolatedPosition(float alpha) const;

    bool IsAwake() const;
    void WakeUp();

    static void Reflect(TypeBuilder<Rigidbody2D>& t);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnRemove() override;

private:
    friend class PhysicsWorld;
    friend class Collider2D;

    struct Applied {
        RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
        float mass = 1, gravityScale = 1, drag = 0, angularDrag = 0;
        bool freezeRotation = false, freezeX = false, freezeY = false;
    };

    // Called by the world (and by this body's own operations).
    void EnsureBody(PhysicsWorld& world);
    /// Pushes changed fields to the body; pulls a code move of the transform.
    void Refresh();
    void ApplySettings();
    void ApplyMass();
    void RebuildLock();
    void ClampFrozen(Vector2& v) const;
    void BeforeStep(float dt);
    void AfterStep();
    /// Puts the body where its transform is now (after a parent moved it).
    void FollowTransform();
    void Teleported(Vector2 moved);
    void DestroyBody();
    /// The world is going away first (only in odd teardown orders).
    void Orphan();
    bool ShouldBeEnabled() const;

    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    b2Joint* lock_ = nullptr;
    Vector2 lockAnchor_;
    BodyPose pose_;
    Applied applied_;
    Vector2 pendingVelocity_;
    float pendingAngularVelocity_ = 0;
    Vector2 previous_, current_;
    // MovePosition: the target of the next step, and the velocity to put back after it.
    Vector2 moveTarget_, moveKeptVelocity_;
    bool movePending_ = false, moveRunning_ = false;
    bool dirty_ = true;
    bool warnedMass_ = false;
};

} // namespace ct
