/*
 * Keeps a collider's Box2D fixtures matching its fields, layer and transforms. The lifecycle hooks
 * register with the PhysicsWorld or mark the collider dirty, while Refresh does the work: it picks
 * the body to ride on, updates the map from the object's axes into that body's frame, and compares
 * the resulting shape with the last one. It then keeps the fixtures, refilters them or rebuilds
 * them. The fixtures belong to body_, so they must be destroyed or forgotten before that body goes
 * away.
 */
#include "platform/physics/Collider2D.h"

#include <cmath>
#include <cstring>

#include <box2d/box2d.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/FixtureBuilder.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/ShapeSink.h"

namespace ct {

namespace {

// Scale comes before rotation, the same order as in Transform::TransformPoint.
Vector3 ScaleRotate(const Quaternion& r, Vector3 s, Vector3 v) { return r * Vector3::Scale(v, s); }

/// The map from `collider`'s object space into the frame of the body whose
/// object is `bodyObject` (an ancestor of it, or itself). It is built from local
/// values only, so it does not change (or round differently) as the body moves.
Affine2 MapToBody(const Transform& collider, const Transform& bodyObject) {
    Quaternion r = bodyObject.rotation();
    // The body already carries this angle, so it is taken out of the map; mirroring stays in. For
    // an object turned 180 degrees about y the angle is 0 and the x column is (-1, 0), so an
    // offset of (1, 0) lands at (-1, 0).
    float a = -BodyPose::AngleOf(r);
    float cs = std::cos(a), sn = std::sin(a);
    auto turn = [&](Vector3 v) { return Vector2{cs * v.x - sn * v.y, sn * v.x + cs * v.y}; };

    Vector3 x{1, 0, 0}, y{0, 1, 0}, t{0, 0, 0};
    const Transform* c = &collider;
    // Climbs from the collider to just below the body's object. The axes x and y are directions
    // and take only scale and rotation; the origin t also takes each local position.
    for (; c && c != &bodyObject; c = c->parent()) {
        Quaternion lr = c->localRotation();
        Vector3 ls = c->localScale();
        x = ScaleRotate(lr, ls, x);
        y = ScaleRotate(lr, ls, y);
        t = ScaleRotate(lr, ls, t) + c->localPosition();
    }
    if (!c) {
        // Not below the body's object (should not happen): go through world space.
        Vector3 o = collider.TransformPoint({0, 0, 0});
        return {turn(collider.TransformPoint({1, 0, 0}) - o), turn(collider.TransformPoint({0, 1, 0}) - o),
                turn(o - bodyObject.position())};
    }
    // The body's object adds its world scale and rotation but no position, since the body's origin
    // sits there.
    Vector3 s = bodyObject.lossyScale();
    return {turn(ScaleRotate(r, s, x)), turn(ScaleRotate(r, s, y)), turn(ScaleRotate(r, s, t))};
}

/// The same bits (so the same map follows; -0 and 0 differ here).
template <class T> bool SameBits(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }

/// Changes whenever a transform from `t` up to its root changes its local values
/// (versions only grow), as long as the chain itself stays the same.
uint64_t ChainVersion(const Transform& t) {
    uint64_t sum = 0;
    for (const Transform* p = &t; p; p = p->parent()) sum += p->version();
    return sum;
}

} // namespace

void Collider2D::Reflect(TypeBuilder<Collider2D>& t) {
    t.Field("isTrigger", &Collider2D::isTrigger)
        .Field("offset", &Collider2D::offset, FieldRange::WorldCoordinate())
        .Field("friction", &Collider2D::friction)
        .Field("bounciness", &Collider2D::bounciness);
}

Collider2D::~Collider2D() {
    if (world_) world_->Remove(*this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const { return GetComponentInParent<Rigidbody2D>(); }

// --- hooks ---------------------------------------------------------------

void Collider2D::OnCreate() {
    world_ = scene().System<PhysicsWorld>();
    // Without a physics world the collider stays unregistered, and the other hooks skip their
    // world calls.
    if (!world_) return;
    world_->Add(*this);
    dirty_ = true;
}

void Collider2D::OnEnable() {
    dirty_ = true;
    if (world_) world_->MarkDirty();
}

void Collider2D::OnDisable() {
    dirty_ = true;
    if (world_) world_->MarkDirty();
}

void Collider2D::OnRemove() {
    if (world_) world_->Remove(*this);
    // Cleared so that the destructor does not remove the collider a second time.
    world_ = nullptr;
}

// --- world bookkeeping ---------------------------------------------------

void Collider2D::Refresh(PhysicsWorld& world) {
    dirty_ = false;
    // IsLive(), without its calls: this runs for every collider on every step.
    const GameObject& self = gameObject();
    if (!created() || !enabled || !self.activeInHierarchy() || self.destroyed()) {
        DestroyFixtures();
        DestroyOwnBody();
        return;
    }
    // While the scene's structure is unchanged, the body found last time still holds and the
    // search up the hierarchy is skipped.
    const bool sameStructure = mapped_ && mapStructure_ == scene().structureVersion();
    Rigidbody2D* rb = sameStructure ? mapBody_ : attachedRigidbody();
    const Transform& frame = rb ? rb->transform() : transform();
    uint64_t chain = ChainVersion(transform());
    bool moved = !sameStructure || chain != chainVersion_ || mapFrame_ != &frame;
    b2Body* target = nullptr;
    if (rb) {
        rb->EnsureBody(world);
        target = rb->body_;
        // A static body left from before the rigid body is dropped with its fixtures. That clears
        // body_, so the comparison with target below leads to a rebuild.
        if (ownBody_) DestroyOwnBody();
    } else {
        if (!ownBody_) {
            Vector2 p;
            b2BodyDef def;
            BodyPose::Placement(transform(), p, def.angle);
            def.type = b2_staticBody;
            def.position = {p.x, p.y};
            ownBody_ = world.box2d().CreateBody(&def);
            ownPose_.Reset(*ownBody_, transform());
        } else if (moved) {
            Vector2 shift;
            // Scenery moved by code takes its static body along; the world is told only if the
            // body was really moved.
            if (ownPose_.Pull(*ownBody_, transform(), shift)) world.Disturb(*ownBody_);
        }
        target = ownBody_;
    }

    bool sameMap = !moved;
    if (moved) {
        // Kept to tell whether the new map differs. On the first pass mapped_ is false, so the
        // default map never counts as a match.
        const Affine2 before = map_;
        const bool ownFrame = &frame == &transform();
        Quaternion r;
        Vector3 s;
        // For a collider under an ancestor's body, r and s stay at their defaults; the ownFrame
        // test keeps them from being used for reuse.
        if (ownFrame) {
            r = frame.rotation();
            s = frame.lossyScale();
        }
        if (!(ownFrame && mapped_ && mapOwnFrame_ && SameBits(r, mapRotation_) && SameBits(s, mapScale_)))
            map_ = MapToBody(transform(), frame);
        mapOwnFrame_ = ownFrame;
        mapRotation_ = r;
        mapScale_ = s;
        // A body that only travels keeps the map of its colliders.
        sameMap = mapped_ && map_.c0 == before.c0 && map_.c1 == before.c1 && map_.t == before.t;
        mapFrame_ = &frame;
        mapBody_ = rb;
        chainVersion_ = chain;
        mapStructure_ = scene().structureVersion();
        mapped_ = true;
    }

    int layer = gameObject().layer();
    // The fields are public and can change without notice, so they are compared with the values of
    // the last rebuild.
    bool sameMaterial = builtTrigger_ == isTrigger && builtFriction_ == friction && builtBounciness_ == bounciness;
    ShapeKey& key = world.shapeKeyScratch();
    key.Clear();
    key.Add(offset);
    const bool keyed = ShapeFields(key);
    if (keyed && shapeKeyed_ && sameMap && body_ == target && sameMaterial && key == shapeKey_) {
        // The same inputs make the same shape, and last step's already matched.
        if (layer != layer_) Refilter(world, *target);
        return;
    }

    std::vector<float>& geometry = world.geometryScratch();
    geometry.clear();
    ShapeSink sink(map_, geometry);
    BuildShape(sink);

    // Reached when the key differs or the collider gives none. Equal geometry still keeps the
    // fixtures, and with them their contacts.
    if (body_ != target || !sameMaterial || !ShapeSink::SameGeometry(geometry, geometry_)) {
        Rebuild(world, *target, geometry);
    } else if (layer != layer_) {
        Refilter(world, *target);
    }
    // Must follow Rebuild, whose DestroyFixtures call resets shapeKeyed_.
    shapeKeyed_ = keyed;
    if (keyed) shapeKey_ = key;
}

void Collider2D::Refilter(PhysicsWorld& world, b2Body& body) {
    layer_ = gameObject().layer();
    for (b2Fixture* f : fixtures_) f->Refilter();
    world.Disturb(body);
}

void Collider2D::Rebuild(PhysicsWorld& world, b2Body& body, const std::vector<float>& geometry) {
    // Comes first because it clears body_ and geometry_, which are set next.
    DestroyFixtures();
    body_ = &body;
    geometry_ = geometry;
    layer_ = gameObject().layer();
    builtTrigger_ = isTrigger;
    builtFriction_ = friction;
    builtBounciness_ = bounciness;
    FixtureBuilder::Material m{isTrigger, friction, bounciness, reinterpret_cast<uintptr_t>(this)};
    // The inputs are recorded even when parts fail, so the same problem is not logged again each
    // step while nothing changes.
    std::string problems = FixtureBuilder::Build(body, geometry_, m, fixtures_);
    if (!problems.empty()) {
        const TypeInfo* type = Type();
        Log::Warning((type ? type->name : std::string("Collider2D")) + " on \"" + Scene::PathOf(gameObject()) +
                     "\": " + problems + "; that part has no collision");
    }
    // Static bodies made in Refresh leave the user pointer at zero, so only a rigid body has its
    // mass updated.
    if (auto* rb = reinterpret_cast<Rigidbody2D*>(body.GetUserData().pointer)) rb->ApplyMass();
    world.Disturb(body);
}

void Collider2D::DestroyFixtures() {
    if (body_) {
        for (b2Fixture* f : fixtures_) body_->DestroyFixture(f);  // touching contacts end here
        if (!fixtures_.empty())
            if (auto* rb = reinterpret_cast<Rigidbody2D*>(body_->GetUserData().pointer)) rb->ApplyMass();
    }
    fixtures_.clear();
    geometry_.clear();
    shapeKeyed_ = false;
    body_ = nullptr;
}

void Collider2D::DestroyOwnBody() {
    if (!ownBody_) return;
    // Fixtures go first: destroying a body frees its fixtures too, which would leave fixtures_
    // dangling.
    if (body_ == ownBody_) DestroyFixtures();
    ownBody_->GetWorld()->DestroyBody(ownBody_);
    ownBody_ = nullptr;
}

void Collider2D::Detach() {
    // Needs the body still alive, since the fixtures are destroyed through it.
    DestroyFixtures();
    dirty_ = true;
    if (world_) world_->MarkDirty();
}

void Collider2D::Orphan() {
    // Only forgets the pointers and calls nothing in Box2D or the world; with world_ null the
    // destructor does nothing either.
    body_ = ownBody_ = nullptr;
    fixtures_.clear();
    world_ = nullptr;
}

} // namespace ct
