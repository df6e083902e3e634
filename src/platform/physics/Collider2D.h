#pragma once
// Collider2D: the shape an object has for physics: contacts, triggers, queries.
//
// A collider rides on the rigid body of its own object, else on that of its
// nearest ancestor that has one, else on a static body of its own (scenery).
// Its object's layer decides what it touches (the project's collision matrix)
// and which queries see it (their layer masks).
//
// Shapes are measured in the object's own axes: they grow with the transform's
// scale, turn with it, and mirror when the object is turned 180 degrees about y
// (offsets and shapes flip in x).
//
// Contact events (see Component.h and Collision2D.h) go to every live component
// of the collider's object and, when the collider sits on a child of its rigid
// body's object, to the components of the body's object as well, the way the
// usual engines do it; `otherCollider` tells those receivers which of their
// colliders it was. A trigger (isTrigger) is a sensor: it reports
// OnTriggerEnter/Exit to both parties (by the same two routes, so a body whose
// own and child colliders both overlap it hears it twice), pushes nothing, and
// queries ignore it.
//
// Enabling, disabling, hiding, showing, changing the layer or the fields, and
// destroying take effect before the next physics step; queries see enabling,
// disabling, hiding and layer changes at once. A collider that stops existing
// while it touches something sends the exit events (to the other party at once
// when it is being freed).
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/physics/BodyPose.h"
#include "platform/physics/ShapeKey.h"
#include "platform/physics/ShapeSink.h"

class b2Body;
class b2Fixture;

namespace ct {

template <class T> class TypeBuilder;
class PhysicsWorld;
class Rigidbody2D;
class Transform;

class Collider2D : public Behaviour {
public:
    bool isTrigger = false;
    /// Centre of the shape in the object's own axes (before scale and mirroring).
    Vector2 offset;
    /// Coulomb friction, 0 (ice) and up; two colliders use the geometric mean.
    float friction = 0.4f;
    /// Restitution, 0 (no bounce) to 1 (keeps all speed); the larger of two wins.
    float bounciness = 0;

    ~Collider2D() override;

    /// The rigid body this collider moves with; null for scenery.
    Rigidbody2D* attachedRigidbody() const;
    /// True while the collider has its shape in the world (live and valid).
    bool InWorld() const { return !fixtures_.empty(); }
    /// The layer the world filters this collider by (its object's layer as of
    /// the last update; queries read the object's layer directly).
    int filterLayer() const { return layer_; }

    static void Reflect(TypeBuilder<Collider2D>& t);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnRemove() override;

protected:
    /// Describes the shape, in the object's own axes with `offset` applied.
    virtual void BuildShape(ShapeSink& sink) const = 0;
    /// Appends every number BuildShape reads besides `offset` and the sink's map
    /// (sizes, radii, points; enums as numbers), and returns true. A step in which
    /// they, the offset, the material and the transforms are all as last time keeps
    /// the shape without building it again. A collider that returns false (the
    /// default) has its shape built and compared every step.
    virtual bool ShapeFields(ShapeKey& out) const {
        (void)out;
        return false;
    }

private:
    friend class PhysicsWorld;

    /// Brings the fixtures in line with the component and its transforms.
    void Refresh(PhysicsWorld& world);
    void Rebuild(PhysicsWorld& world, b2Body& body, const std::vector<float>& geometry);
    /// Takes the object's layer into the fixtures' filters.
    void Refilter(PhysicsWorld& world, b2Body& body);
    /// Removes the fixtures (contacts end); keeps the static body.
    void DestroyFixtures();
    void DestroyOwnBody();
    /// The rigid body under the fixtures went away; they must be rebuilt elsewhere.
    void Detach();
    void Orphan();

    // The body it rides on and the map from the object's axes into that body's
    // frame, kept while no transform from the object up to its root changed
    // (their versions add up to chainVersion_) and the scene kept its structure,
    // so a collider that did not move costs only a look at its shape each step.
    Affine2 map_;
    // For a collider on its body's own object the map depends on that object's
    // world turn and scale alone: those it was made from.
    Quaternion mapRotation_;
    Vector3 mapScale_;
    bool mapOwnFrame_ = false;
    Rigidbody2D* mapBody_ = nullptr;
    const Transform* mapFrame_ = nullptr;  // the transform of the body it maps into
    uint64_t chainVersion_ = 0, mapStructure_ = 0;
    bool mapped_ = false;

    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;       // the body the fixtures are on
    b2Body* ownBody_ = nullptr;    // static body when no rigid body carries it
    BodyPose ownPose_;
    std::vector<b2Fixture*> fixtures_;
    std::vector<float> geometry_;  // as last built, in the body's frame
    // Offset and ShapeFields of the last step that built the shape; valid while
    // the fixtures it left agree with that shape.
    ShapeKey shapeKey_;
    bool shapeKeyed_ = false;
    int layer_ = 0;
    bool builtTrigger_ = false;
    float builtFriction_ = 0, builtBounciness_ = 0;
    bool dirty_ = true;
    bool warned_ = false;
};

} // namespace ct
