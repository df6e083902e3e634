/*
 * Owns a scene's Box2D world and keeps it in line with the scene's bodies and colliders.
 * Components enter and leave through Add and Remove, and Refresh later applies what they changed,
 * partially for a query or in full before a step. PhysicsStep refreshes, steps Box2D, lets the
 * bodies write their results back and delivers contact events last. During the step the callbacks
 * only record contacts in the ledger, so receivers run once bodies and transforms agree.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "platform/core/Engine.h"
#include "platform/core/Project.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace ct {

class PhysicsWorld::Callbacks : public b2ContactListener, public b2ContactFilter {
public:
    explicit Callbacks(PhysicsWorld& world) : world_(world) {}

    void BeginContact(b2Contact* contact) override { world_.ledger_.Begin(*contact); }
    void EndContact(b2Contact* contact) override { world_.ledger_.End(*contact); }

    // Replaces Box2D's own category and mask filtering with the project's layer table. A fixture
    // without an owner collides with nothing.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        auto* ca = reinterpret_cast<Collider2D*>(a->GetUserData().pointer);
        auto* cb = reinterpret_cast<Collider2D*>(b->GetUserData().pointer);
        if (!ca || !cb) return false;
        return world_.project_.LayersCollide(ca->filterLayer(), cb->filterLayer());
    }

private:
    PhysicsWorld& world_;
};

namespace {
class Waker : public b2QueryCallback {
public:
    // Returns true to visit every fixture in the box; only sleeping dynamic bodies need waking.
    bool ReportFixture(b2Fixture* f) override {
        b2Body* b = f->GetBody();
        if (b->GetType() == b2_dynamicBody && !b->IsAwake()) b->SetAwake(true);
        return true;
    }
};

// Counts ancestors: 0 for a root, 1 for its child.
int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
    return d;
}
} // namespace

PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene_(scene), project_(scene.engine().project()), world_(std::make_unique<b2World>(b2Vec2(0, -9.81f))),
      callbacks_(std::make_unique<Callbacks>(*this)) {
    world_->SetContactListener(callbacks_.get());
    world_->SetContactFilter(callbacks_.get());
    b2BodyDef def;
    // A default definition makes a static body. It has no fixtures, so nothing can touch it, and
    // bodyCount leaves it out.
    ground_ = world_->CreateBody(&def);
}

PhysicsWorld::~PhysicsWorld() {
    // Normally every component left in OnRemove; any still here must not touch Box2D later.
    for (Rigidbody2D* rb : bodies_) rb->Orphan();
    for (Collider2D* c : colliders_) c->Orphan();
    // Unhooked before the world goes, so that its teardown cannot call back into the ledger.
    world_->SetContactListener(nullptr);
    world_->SetContactFilter(nullptr);
    world_.reset();
}

Vector2 PhysicsWorld::gravity() const {
    b2Vec2 g = world_->GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld::SetGravity(Vector2 g) { world_->SetGravity({g.x, g.y}); }

int PhysicsWorld::bodyCount() const { return world_->GetBodyCount() - 1; }  // without the ground

void PhysicsWorld::Add(Rigidbody2D& body) {
    bodies_.push_back(&body);
    MarkStructureChanged();
}

void PhysicsWorld::Remove(Rigidbody2D& body) {
    // Colliders riding on it lose their fixtures first; they find a new body later.
    for (Collider2D* c : colliders_)
        if (body.body_ && c->body_ == body.body_) c->Detach();
    // Destroying a Box2D body frees its fixtures as well, which is why the colliders had to let go
    // of theirs above.
    body.DestroyBody();
    std::erase(bodies_, &body);
    MarkStructureChanged();
}

void PhysicsWorld::Add(Collider2D& collider) {
    colliders_.push_back(&collider);
    // Unlike a new body, a new collider does not affect the others, so a partial refresh is
    // enough.
    dirty_ = true;
}

void PhysicsWorld::Remove(Collider2D& collider) {
    // Fixtures go first because ending their contacts calls back into the ledger while the
    // collider is still known there. Forget then tells the touching partners and drops the pairs.
    collider.DestroyFixtures();
    collider.DestroyOwnBody();
    ledger_.Forget(collider);
    std::erase(colliders_, &collider);
}

void PhysicsWorld::Disturb(b2Body& body) {
    // A disabled body has no boxes in Box2D's broad phase, so there is nothing to pair up or to
    // query below.
    if (!body.IsEnabled()) return;
    // Setting the same pose is how Box2D is told to pair up new contacts first thing.
    body.SetTransform(body.GetPosition(), body.GetAngle());
    if (body.GetType() != b2_staticBody) body.SetAwake(true);
    // Sleeping neighbours do not notice a change by themselves: a crate asleep on a floor that is
    // altered would stay hanging where it was.
    Waker waker;
    for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext())
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) world_->QueryAABB(&waker, f->GetAABB(i));
}

void PhysicsWorld::Refresh(bool full) {
    if (!full && !dirty_) return;
    bool all = full || structureChanged_;
    // Cleared before the loops, so a change marked while they run is kept for the next refresh.
    dirty_ = structureChanged_ = false;
    // By index: a collider may bring its ancestor's body into being.
    for (size_t i = 0; i < bodies_.size(); ++i)
        if (all || bodies_[i]->dirty_) bodies_[i]->Refresh();
    // Colliders come after bodies, so that the bodies they attach to are already up to date.
    for (size_t i = 0; i < colliders_.size(); ++i)
        if (all || colliders_[i]->dirty_) colliders_[i]->Refresh(*this);
}

void PhysicsWorld::PhysicsStep(float dt) {
    using Clock = std::chrono::steady_clock;
    Clock::time_point begin = Clock::now();
    Refresh(true);
    for (Rigidbody2D* rb : bodies_) rb->BeforeStep(dt);

    // Timed apart from the rest: this clock covers Box2D's solver alone, while begin also covers
    // refreshing, writing back and the receivers' code.
    Clock::time_point stepBegin = Clock::now();
    world_->Step(dt, kVelocityIterations, kPositionIterations);
    lastStepSeconds_ = std::chrono::duration<double>(Clock::now() - stepBegin).count();
    totalStepSeconds_ += lastStepSeconds_;
    ++steps_;

    // Children first: a parent written later moves them along (this is how
    // riding a platform works).
    writeOrder_.clear();
    // Stays false when every body sits on a root object, which saves both the sort and the second
    // pass.
    bool nested = false;
    for (Rigidbody2D* rb : bodies_) {
        int d = Depth(rb->transform());
        nested = nested || d > 0;
        writeOrder_.push_back({d, rb});
    }
    // Depths 0, 2, 1 become 2, 1, 0. The stable sort keeps bodies of equal depth in the order they
    // were added.
    if (nested)
        std::stable_sort(writeOrder_.begin(), writeOrder_.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
    for (auto& [depth, rb] : writeOrder_) rb->AfterStep();
    // Bodies whose parent was written after them follow it now, so that bodies
    // and transforms agree until the next step.
    if (nested)
        for (auto& [depth, rb] : writeOrder_)
            if (depth > 0 && rb->ShouldBeEnabled()) rb->FollowTransform();

    // Box2D is locked while it steps and refuses new or destroyed bodies then. Out here receivers
    // may create and remove them.
    ledger_.Deliver();
    lastPhysicsStepSeconds_ = std::chrono::duration<double>(Clock::now() - begin).count();
    totalPhysicsStepSeconds_ += lastPhysicsStepSeconds_;
}

} // namespace ct
