/*
 * Keeps a Box2D body in line with the component's fields and its transform. EnsureBody creates the
 * body; until then velocities wait in pending fields. Later field changes are found by comparing
 * with applied_, both in Refresh and at the start of the operations that depend on them. Around a
 * step, BeforeStep records the old position and starts a pending move, and AfterStep corrects
 * frozen axes, restores the velocity and pushes the pose to the transform. Frozen axes are held by
 * a joint to the world's ground body, which is rebuilt when the body is moved from outside.
 */
#include "platform/physics/Rigidbody2D.h"

#include <cmath>
#include <string>

#include <box2d/box2d.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"

namespace ct {

namespace {
// The floor keeps divisions by mass finite.
constexpr float kMinMass = 1e-4f;

b2BodyType ToBox2D(RigidbodyType2D t) {
    switch (t) {
    case RigidbodyType2D::Static: return b2_staticBody;
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Dynamic: break;
    }
    // Placed after the switch so that a value outside the enum also ends up as dynamic.
    return b2_dynamicBody;
}

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Negative, infinite and NaN damping all become 0; negative damping would speed the body up.
float Damping(float d) { return std::isfinite(d) ? std::max(0.f, d) : 0.f; }
} // namespace

void Rigidbody2D::Reflect(TypeBuilder<Rigidbody2D>& t) {
    // The names follow the order of the enumerators. Both velocities go through their setters, so
    // values set by reflection get the same checks and can wait for a body.
    t.Enum("bodyType", &Rigidbody2D::bodyType, {"Dynamic", "Kinematic", "Static"})
        .Field("mass", &Rigidbody2D::mass)
        .Field("gravityScale", &Rigidbody2D::gravityScale)
        .Field("drag", &Rigidbody2D::drag)
        .Field("angularDrag", &Rigidbody2D::angularDrag)
        .Field("freezeRotation", &Rigidbody2D::freezeRotation)
        .Field("freezePositionX", &Rigidbody2D::freezePositionX)
        .Field("freezePositionY", &Rigidbody2D::freezePositionY)
        .Field("simulated", &Rigidbody2D::simulated)
        .Property<Vector2>(
            "velocity", [](const Rigidbody2D& r) { return r.velocity(); },
            [](Rigidbody2D& r, Vector2 v) { r.SetVelocity(v); })
        .Property<float>(
            "angularVelocity", [](const Rigidbody2D& r) { return r.angularVelocity(); },
            [](Rigidbody2D& r, float w) { r.SetAngularVelocity(w); })
        .Operation("WakeUp", &Rigidbody2D::WakeUp)
        .Operation("MovePosition", &Rigidbody2D::MovePosition);
}

// OnRemove clears world_, so this acts only when the component dies while still registered.
Rigidbody2D::~Rigidbody2D() {
    if (world_) world_->Remove(*this);
}

// --- hooks ---------------------------------------------------------------

void Rigidbody2D::OnCreate() {
    // Without a physics world in the scene no body is made, and the operations work on the
    // transform and the pending velocity.
    if (PhysicsWorld* w = scene().System<PhysicsWorld>()) EnsureBody(*w);
}

void Rigidbody2D::OnEnable() {
    // Only flags the change; Box2D learns of it when Refresh runs.
    dirty_ = true;
    if (world_) world_->MarkDirty();
}

void Rigidbody2D::OnDisable() {
    dirty_ = true;
    if (world_) world_->MarkDirty();
}

void Rigidbody2D::OnRemove() {
    if (world_) world_->Remove(*this);
    // Cleared so that the destructor does not remove the body a second time.
    world_ = nullptr;
}

// --- operations ----------------------------------------------------------

Vector2 Rigidbody2D::velocity() const {
    if (!body_) return pendingVelocity_;
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vector2 v) {
    if (!Finite(v)) {
        Log::Warning("Rigidbody2D on \"" + Scene::PathOf(gameObject()) + "\": velocity is not a number; kept as it was");
        return;
    }
    // Pending field changes go first: Box2D ignores a velocity given to a static body, so a switch
    // to Dynamic must reach it before the velocity does.
    ApplySettings();
    ClampFrozen(v);
    if (body_) body_->SetLinearVelocity({v.x, v.y});
    else pendingVelocity_ = v;
}

float Rigidbody2D::angularVelocity() const {
    // Both sources hold radians, so one conversion serves the body and the pending value.
    return (body_ ? body_->GetAngularVelocity() : pendingAngularVelocity_) * math::Rad2Deg;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) return;
    ApplySettings();
    float w = freezeRotation ? 0 : degreesPerSecond * math::Deg2Rad;
    if (body_) body_->SetAngularVelocity(w);
    else pendingAngularVelocity_ = w;
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (!Finite(force)) {
        Log::Warning("Rigidbody2D on \"" + Scene::PathOf(gameObject()) + "\": force is not a number; ignored");
        return;
    }
    ApplySettings();
    if (bodyType != RigidbodyType2D::Dynamic) return;
    if (!body_) {
        // With no body yet an impulse turns straight into velocity: 6 on a mass of 2 adds 3. A
        // force needs a step to act through, so it is dropped.
        if (mode == ForceMode2D::Impulse) pendingVelocity_ += force / std::max(mass, kMinMass);
        return;
    }
    if (mode == ForceMode2D::Force) {
        body_->ApplyForceToCenter({force.x, force.y}, true);
        return;
    }
    body_->ApplyLinearImpulseToCenter({force.x, force.y}, true);
    Vector2 v = velocity();
    // The impulse may have pushed along a frozen axis. Clearing that part now lets velocity() read
    // 0 there before the joint has acted in a step.
    ClampFrozen(v);
    body_->SetLinearVelocity({v.x, v.y});
}

void Rigidbody2D::MovePosition(Vector2 target) {
    if (!Finite(target)) {
        Log::Warning("Rigidbody2D on \"" + Scene::PathOf(gameObject()) + "\": move target is not a number; ignored");
        return;
    }
    ApplySettings();
    if (!body_ || bodyType == RigidbodyType2D::Static) {
        Transform& t = transform();
        // The depth is kept, since physics knows only x and y.
        const Vector3 p = t.position();
        t.SetPosition({target.x, target.y, p.z});
        return;
    }
    // Just noted here; BeforeStep turns it into a velocity once the step length is known.
    moveTarget_ = target;
    movePending_ = true;
}

Vector2 Rigidbody2D::position() const {
    if (!body_) return transform().position().xy();
    b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    return (body_ ? body_->GetAngle() : BodyPose::AngleOf(transform().rotation())) * math::Rad2Deg;
}

Vector2 Rigidbody2D::InterpolatedPosition(float alpha) const {
    if (!body_) return transform().position().xy();
    // From x = 2 to x = 3 an alpha of 0.25 gives 2.25; values outside 0 to 1 stop at the ends.
    return previous_ + (current_ - previous_) * math::Clamp01(alpha);
}

bool Rigidbody2D::IsAwake() const { return body_ && body_->IsAwake(); }

void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

// --- world bookkeeping ---------------------------------------------------

bool Rigidbody2D::ShouldBeEnabled() const {
    return simulated && gameObject().activeInHierarchy() && !gameObject().destroyed();
}

void Rigidbody2D::EnsureBody(PhysicsWorld& world) {
    if (body_) return;
    // DestroyBody leaves world_ set, so a body made again is not registered twice.
    if (!world_) {
        world_ = &world;
        world.Add(*this);
    }
    Vector2 p;
    b2BodyDef def;
    BodyPose::Placement(transform(), p, def.angle);
    def.type = ToBox2D(bodyType);
    def.position = {p.x, p.y};
    def.fixedRotation = freezeRotation;
    def.gravityScale = std::isfinite(gravityScale) ? gravityScale : 1;
    def.linearDamping = Damping(drag);
    def.angularDamping = Damping(angularDrag);
    def.enabled = ShouldBeEnabled();
    // Leads from the Box2D body back to this component, whose address must therefore stay the same
    // while the body exists.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    Vector2 v = pendingVelocity_;
    ClampFrozen(v);
    def.linearVelocity = {v.x, v.y};
    def.angularVelocity = freezeRotation ? 0 : pendingAngularVelocity_;
    body_ = world.box2d().CreateBody(&def);
    pose_.Reset(*body_, transform());
    // Stores the raw field values, not the cleaned ones, so later comparisons match the fields.
    // The two freeze flags start false and are filled in by RebuildLock below.
    applied_ = {bodyType, mass, gravityScale, drag, angularDrag, freezeRotation, false, false};
    previous_ = current_ = p;
    ApplyMass();
    RebuildLock();
    dirty_ = false;
}

void Rigidbody2D::Refresh() {
    dirty_ = false;
    if (!body_) return;
    ApplySettings();
    // A body that stays out of the world does not follow its transform; it catches up when it is
    // enabled again.
    bool want = ShouldBeEnabled();
    // Put the body where its transform is before it comes back into the world.
    if (want) FollowTransform();
    if (want != body_->IsEnabled()) {
        body_->SetEnabled(want);
        // Needed only on the way in, so that sleeping neighbours notice the body.
        if (want) world_->Disturb(*body_);
    }
}

// Sends just the fields that differ from applied_, so calling it before an operation costs little.
// Mass and lock are redone at the end, once the type and rotation they depend on are settled.
void Rigidbody2D::ApplySettings() {
    if (!body_) return;
    bool massChanged = false, lockChanged = false;
    if (bodyType != applied_.bodyType) {
        body_->SetType(ToBox2D(bodyType));
        applied_.bodyType = bodyType;
        world_->Disturb(*body_);
        // Box2D recomputes the mass from the shapes on a type change, which undoes the mass field,
        // and the lock joint exists for dynamic bodies only.
        massChanged = lockChanged = true;
    }
    if (freezeRotation != applied_.freezeRotation) {
        body_->SetFixedRotation(freezeRotation);
        if (freezeRotation) body_->SetAngularVelocity(0);
        applied_.freezeRotation = freezeRotation;
        // Changing fixed rotation also resets Box2D's mass data, so the mass field has to be
        // applied again.
        massChanged = true;
    }
    if (mass != applied_.mass) {
        applied_.mass = mass;
        massChanged = true;
    }
    // A scale that is not finite is passed over without being recorded, leaving the last good one
    // in force.
    if (gravityScale != applied_.gravityScale && std::isfinite(gravityScale)) {
        body_->SetGravityScale(gravityScale);
        applied_.gravityScale = gravityScale;
        // A sleeping body would not feel the new gravity.
        if (body_->GetType() != b2_staticBody) body_->SetAwake(true);
    }
    if (drag != applied_.drag) {
        body_->SetLinearDamping(Damping(drag));
        applied_.drag = drag;
    }
    if (angularDrag != applied_.angularDrag) {
        body_->SetAngularDamping(Damping(angularDrag));
        applied_.angularDrag = angularDrag;
    }
    if (freezePositionX != applied_.freezeX || freezePositionY != applied_.freezeY) lockChanged = true;
    if (massChanged) ApplyMass();
    if (lockChanged) RebuildLock();
}

void Rigidbody2D::ApplyMass() {
    // Box2D gives only dynamic bodies a mass.
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    float m = mass;
    // Written as a negation so that NaN, which fails the comparison, is caught too.
    if (!(m >= kMinMass)) {
        if (!warnedMass_)
            Log::Warning("Rigidbody2D on \"" + Scene::PathOf(gameObject()) + "\": mass must be above 0 (is " +
                         std::to_string(mass) + "); using 0.0001");
        warnedMass_ = true;
        m = kMinMass;
    }
    // Box2D works the mass out from the shapes; keep their centre and the
    // distribution of inertia, but make the total what the field says.
    body_->ResetMassData();
    b2MassData shapes;
    body_->GetMassData(&shapes);
    b2MassData md;
    md.mass = m;
    md.center = shapes.center;
    // Stays 0 without shapes or with rotation frozen; Box2D then lets no torque turn the body.
    md.I = 0;
    float offset2 = b2Dot(shapes.center, shapes.center);
    if (shapes.mass > 0 && !freezeRotation) {
        // Box2D reports inertia about the body's origin, so the offset part is taken off, the rest
        // scaled and the offset added back for the new mass. With shape mass 2, inertia 5, squared
        // offset 1 and m = 4: (5 - 2) * 2 = 6, and md.I becomes 10.
        float centralI = (shapes.I - shapes.mass * offset2) * (m / shapes.mass);
        // Box2D subtracts m * offset^2 again and stops on a result <= 0.
        if (centralI > 1e-5f * m * offset2 + 1e-12f) md.I = centralI + m * offset2;
    }
    body_->SetMassData(&md);
}

void Rigidbody2D::RebuildLock() {
    if (!body_ || !world_) return;
    if (lock_) {
        // The old joint goes first in any case, so this also serves to unfreeze an axis.
        world_->box2d().DestroyJoint(lock_);
        lock_ = nullptr;
    }
    applied_.freezeX = freezePositionX;
    applied_.freezeY = freezePositionY;
    if (body_->GetType() != b2_dynamicBody || !(freezePositionX || freezePositionY)) return;
    // A joint to the ground holds the axis against contacts as well as impulses.
    b2Vec2 p = body_->GetPosition();
    // The body is held where it stands now, not where it was when the axis was first frozen.
    lockAnchor_ = {p.x, p.y};
    if (freezePositionX && freezePositionY) {
        // A pin at the body's position stops both axes and leaves rotation free; freezeRotation
        // handles that separately.
        b2RevoluteJointDef def;
        def.Initialize(&world_->ground(), body_, p);
        lock_ = world_->box2d().CreateJoint(&def);
    } else {
        b2WheelJointDef def;
        // A wheel joint lets the body slide along the given axis and turn, and holds it sideways.
        // Freezing x therefore passes the y axis, (0, 1).
        def.Initialize(&world_->ground(), body_, p, freezePositionX ? b2Vec2(0, 1) : b2Vec2(1, 0));
        lock_ = world_->box2d().CreateJoint(&def);
    }
}

void Rigidbody2D::ClampFrozen(Vector2& v) const {
    // The freeze flags bind dynamic bodies only; a kinematic one keeps its full velocity.
    if (bodyType != RigidbodyType2D::Dynamic) return;
    if (freezePositionX) v.x = 0;
    if (freezePositionY) v.y = 0;
}

void Rigidbody2D::BeforeStep(float dt) {
    if (!body_ || !body_->IsEnabled()) {
        // Forgets the target, or the body would rush to an outdated place once enabled again.
        movePending_ = false;
        return;
    }
    b2Vec2 p = body_->GetPosition();
    previous_ = {p.x, p.y};
    if (movePending_ && dt > 0 && body_->GetType() != b2_staticBody) {
        // Travel to the target during this step, then go on as before.
        moveKeptVelocity_ = velocity();
        // Going from x = 1 to x = 1.5 in a step of 0.02 s takes 25 units/s.
        Vector2 sweep = (moveTarget_ - previous_) / dt;
        body_->SetLinearVelocity({sweep.x, sweep.y});
        body_->SetAwake(true);
        moveRunning_ = true;
    }
    movePending_ = false;
}

void Rigidbody2D::AfterStep() {
    if (!body_ || !body_->IsEnabled()) return;
    if (lock_) {
        // The joint is soft by a hair; put the frozen coordinate back exactly.
        b2Vec2 p = body_->GetPosition();
        b2Vec2 held = p;
        if (freezePositionX) held.x = lockAnchor_.x;
        if (freezePositionY) held.y = lockAnchor_.y;
        if (held.x != p.x || held.y != p.y) body_->SetTransform(held, body_->GetAngle());
        // The solver can leave a little speed along the frozen axis, which would show in
        // velocity() and carry into the next step.
        Vector2 v = velocity();
        ClampFrozen(v);
        body_->SetLinearVelocity({v.x, v.y});
    }
    if (moveRunning_) {
        moveRunning_ = false;
        // Replaces whatever velocity the sweep ended with, so changes that contacts made to it
        // during the step are not kept.
        Vector2 v = moveKeptVelocity_;
        ClampFrozen(v);
        body_->SetLinearVelocity({v.x, v.y});
    }
    // A static body is led by its transform and writes nothing back.
    if (body_->GetType() != b2_staticBody) pose_.Push(*body_, transform());
    b2Vec2 p = body_->GetPosition();
    current_ = {p.x, p.y};
}

void Rigidbody2D::FollowTransform() {
    if (!body_) return;
    Vector2 moved;
    // Pull reports whether the transform was moved from outside and by how much; without such a
    // move the body is left alone.
    if (pose_.Pull(*body_, transform(), moved)) Teleported(moved);
}

void Rigidbody2D::Teleported(Vector2 moved) {
    // Carried by a parent: shift the interpolation too, so drawing stays smooth.
    previous_ += moved;
    current_ += moved;
    // The anchor must move along, or AfterStep would put the frozen coordinate back to its old
    // place.
    if (lock_) RebuildLock();
    world_->Disturb(*body_);
}

void Rigidbody2D::DestroyBody() {
    if (!body_ || !world_) return;
    // The joint goes before the body, because Box2D frees a body's joints with it and lock_ would
    // then point to freed memory.
    if (lock_) world_->box2d().DestroyJoint(lock_);
    lock_ = nullptr;
    world_->box2d().DestroyBody(body_);
    body_ = nullptr;
}

// Only forgets the pointers: the Box2D world frees its own bodies and joints, and with world_ null
// the destructor does not call into it.
void Rigidbody2D::Orphan() {
    body_ = nullptr;
    lock_ = nullptr;
    world_ = nullptr;
}

} // namespace ct
