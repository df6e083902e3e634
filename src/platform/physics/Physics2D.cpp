/*
 * Answers overlap, point and ray questions by letting Box2D find fixtures near the query and then
 * filtering and testing them. Each query gets the scene's PhysicsWorld through WorldOf, which
 * first applies pending changes, and passes it a callback object. The callbacks share Candidate,
 * which decides what may be reported, and steer Box2D by their return values: go on, stop, or
 * shorten the ray. A scene without a PhysicsWorld gives an empty result.
 */
#include "platform/physics/Physics2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace ct {

namespace {

// Keeps the end point finite when the caller passes an infinite distance.
constexpr float kLongestRay = 1e5f;

PhysicsWorld* WorldOf(Scene& scene) {
    PhysicsWorld* w = scene.System<PhysicsWorld>();
    // A partial refresh, which returns at once when nothing is marked dirty, so repeated queries
    // stay cheap.
    if (w) w->Refresh(false);
    return w;
}

/// The collider of a fixture when a query with `mask` may report it.
Collider2D* Candidate(b2Fixture* f, LayerMask mask) {
    if (f->IsSensor()) return nullptr;
    auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
    if (!c || !c->IsLive()) return nullptr;
    if (!mask.Contains(c->gameObject().layer())) return nullptr;
    // Read straight from the body, so switching simulated off hides its colliders from the very
    // next query, whatever fixtures they still have.
    if (Rigidbody2D* rb = c->attachedRigidbody(); rb && !rb->simulated) return nullptr;
    return c;
}

/// Collects the colliders whose fixtures overlap a shape.
class OverlapQuery : public b2QueryCallback {
public:
    OverlapQuery(const b2Shape& shape, const b2Transform& xf, LayerMask mask, bool all)
        : shape_(shape), xf_(xf), mask_(mask), all_(all) {}

    bool ReportFixture(b2Fixture* f) override {
        Collider2D* c = Candidate(f, mask_);
        // A collider can own several fixtures. Once one of them has matched, the others are passed
        // over, which keeps the result free of duplicates.
        if (!c || std::find(found.begin(), found.end(), c) != found.end()) return true;
        bool overlaps = false;
        // Box2D offers fixtures by their enlarged bounding boxes, so the real shapes must be
        // tested before the collider counts.
        for (int32 i = 0; i < f->GetShape()->GetChildCount() && !overlaps; ++i)
            overlaps = b2TestOverlap(&shape_, 0, f->GetShape(), i, xf_, f->GetBody()->GetTransform());
        if (overlaps) found.push_back(c);
        // True asks Box2D for more fixtures; a search for a single collider stops at its first
        // match.
        return all_ || found.empty();
    }

    std::vector<Collider2D*> found;

private:
    // Held by reference, so the query object must not outlive the caller's shape.
    const b2Shape& shape_;
    b2Transform xf_;
    LayerMask mask_;
    bool all_;
};

std::vector<Collider2D*> Overlap(Scene& scene, const b2Shape& shape, const b2Transform& xf, LayerMask mask,
                                 bool all) {
    PhysicsWorld* w = WorldOf(scene);
    if (!w) return {};
    b2AABB box;
    shape.ComputeAABB(&box, xf, 0);
    OverlapQuery q(shape, xf, mask, all);
    w->box2d().QueryAABB(&q, box);
    return q.found;
}

b2Transform At(Vector2 p, float radians = 0) { return b2Transform(b2Vec2(p.x, p.y), b2Rot(radians)); }

class PointQuery : public b2QueryCallback {
public:
    PointQuery(b2Vec2 p, LayerMask mask) : p_(p), mask_(mask) {}
    bool ReportFixture(b2Fixture* f) override {
        Collider2D* c = Candidate(f, mask_);
        // The box query only brings fixtures near; TestPoint decides whether the point is really
        // inside.
        if (c && f->TestPoint(p_)) found = c;
        return found == nullptr;
    }
    Collider2D* found = nullptr;

private:
    b2Vec2 p_;
    LayerMask mask_;
};

class RayQuery : public b2RayCastCallback {
public:
    explicit RayQuery(LayerMask mask) : mask_(mask) {}
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        Collider2D* c = Candidate(f, mask_);
        if (!c) return -1;  // look through it
        hit.collider = c;
        hit.point = {point.x, point.y};
        hit.normal = {normal.x, normal.y};
        hit.fraction = fraction;
        // Fixtures come in no order of distance. After a hit at 0.8 the ray is cut there, so a
        // later one at 0.3 replaces it and one at 0.9 is no longer reported. The last hit stored
        // is therefore the nearest.
        return fraction;  // only nearer hits from now on
    }
    RaycastHit2D hit;

private:
    LayerMask mask_;
};

} // namespace

Collider2D* Physics2D::OverlapCircle(Scene& scene, Vector2 point, float radius, LayerMask mask) {
    b2CircleShape circle;
    // A negative radius becomes 0, which makes the circle a point.
    circle.m_radius = std::max(0.f, radius);
    auto found = Overlap(scene, circle, At(point), mask, false);
    return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Scene& scene, Vector2 point, float radius, LayerMask mask) {
    b2CircleShape circle;
    circle.m_radius = std::max(0.f, radius);
    return Overlap(scene, circle, At(point), mask, true);
}

Collider2D* Physics2D::OverlapBox(Scene& scene, Vector2 center, Vector2 size, float angle, LayerMask mask) {
    b2PolygonShape box;
    // Box2D takes half sizes and needs a box with some area. A size of (0, 2) becomes half sizes
    // of 0.005 and 1 with the default slop, and a negative size counts as its absolute value.
    float hx = std::max(std::fabs(size.x) * 0.5f, b2_linearSlop);
    float hy = std::max(std::fabs(size.y) * 0.5f, b2_linearSlop);
    box.SetAsBox(hx, hy);
    auto found = Overlap(scene, box, At(center, angle * math::Deg2Rad), mask, false);
    return found.empty() ? nullptr : found.front();
}

Collider2D* Physics2D::OverlapPoint(Scene& scene, Vector2 point, LayerMask mask) {
    PhysicsWorld* w = WorldOf(scene);
    if (!w) return nullptr;
    b2Vec2 p(point.x, point.y);
    b2AABB box;
    // A tiny box is enough to gather candidates, since PointQuery makes the exact test.
    box.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = p + b2Vec2(1e-4f, 1e-4f);
    PointQuery q(p, mask);
    w->box2d().QueryAABB(&q, box);
    return q.found;
}

RaycastHit2D Physics2D::Raycast(Scene& scene, Vector2 origin, Vector2 direction, float distance, LayerMask mask) {
    RaycastHit2D none;
    float len = direction.Length();
    // The negated comparisons also turn away a NaN direction or distance.
    if (!(len > 1e-9f) || !(distance >= 0) || !std::isfinite(origin.x) || !std::isfinite(origin.y)) return none;
    Vector2 dir = direction / len;
    // Box2D reports no hit on a solid shape that the ray starts inside, so that case is settled
    // first. It comes before the zero distance check, so even a ray of no length finds a collider
    // around its origin.
    if (Collider2D* inside = OverlapPoint(scene, origin, mask)) {
        RaycastHit2D hit;
        hit.collider = inside;
        hit.point = origin;
        hit.normal = -dir;
        return hit;
    }
    PhysicsWorld* w = WorldOf(scene);
    if (!w || distance == 0) return none;
    distance = std::min(distance, kLongestRay);
    Vector2 end = origin + dir * distance;
    // Far from the origin a short ray can round onto its own start, which Box2D refuses.
    if (end == origin) return none;
    RayQuery q(mask);
    w->box2d().RayCast(&q, {origin.x, origin.y}, {end.x, end.y});
    // The fraction is of the capped length: 0.25 along a ray of 8 gives a distance of 2.
    if (q.hit) q.hit.distance = q.hit.fraction * distance;
    return q.hit;
}

} // namespace ct
