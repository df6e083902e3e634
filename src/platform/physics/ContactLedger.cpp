#include "platform/physics/ContactLedger.h"

#include <algorithm>
#include <cstdint>
#include <functional>

#include <box2d/box2d.h>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace ct {

namespace {

Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

Vector2 ToVector(b2Vec2 v) { return {v.x, v.y}; }

/// Calls `hook` on every live component that hears about `self`'s contacts:
/// those of its object, then those of its rigid body's object when that is another.
template <class Hook>
void ForEachReceiver(Collider2D& self, const Hook& hook) {
    GameObject* objects[2] = {&self.gameObject(), nullptr};
    if (Rigidbody2D* rb = self.attachedRigidbody(); rb && &rb->gameObject() != objects[0])
        objects[1] = &rb->gameObject();
    for (GameObject* o : objects) {
        if (!o || !o->activeInHierarchy() || o->destroyed()) continue;
        // By index: a receiver may add components; removals wait for the frame's end.
        const size_t n = o->components().size();
        for (size_t i = 1; i < n && i < o->components().size(); ++i) {
            Component* c = o->components()[i].get();
            if (!c->IsLive()) continue;
            if (!c->started()) {
                c->MarkStarted();
                c->OnStart();
                if (!c->IsLive()) continue;
            }
            hook(*c);
            if (!o->activeInHierarchy() || o->destroyed()) break;
        }
    }
}

/// One event, copied out of the ledger before any receiver runs.
struct Event {
    Ref<Collider2D> a, b;
    bool enter = false;
    bool trigger = false;
    Vector2 normal, relativeVelocity;
    std::vector<ContactPoint2D> points;
};

void SendSide(Collider2D& self, Collider2D& other, const Event& e, bool selfIsA) {
    if (e.trigger) {
        ForEachReceiver(self, [&](Component& c) { e.enter ? c.OnTriggerEnter(other) : c.OnTriggerExit(other); });
        return;
    }
    Collision2D col;
    col.collider = &other;
    col.otherCollider = &self;
    col.gameObject = &other.gameObject();
    col.rigidbody = other.attachedRigidbody();
    // Stored from a's side: the normal points a -> b, the velocity is b minus a.
    col.relativeVelocity = selfIsA ? e.relativeVelocity : -e.relativeVelocity;
    if (e.enter) {
        col.contacts = e.points;
        for (ContactPoint2D& p : col.contacts) p.normal = selfIsA ? -e.normal : e.normal;
    }
    ForEachReceiver(self, [&](Component& c) { e.enter ? c.OnCollisionEnter(col) : c.OnCollisionExit(col); });
}

void Send(const Event& e) {
    // Receivers of the first side may end the second (scene changes aside, both
    // stay allocated until the frame's end, so the Refs only guard odd cases).
    if (!e.a || !e.b) return;
    SendSide(*e.a, *e.b, e, true);
    if (!e.a || !e.b) return;
    SendSide(*e.b, *e.a, e, false);
}

} // namespace

size_t ContactLedger::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<uint64_t>()(k.a);
    return h ^ (std::hash<uint64_t>()(k.b) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

void ContactLedger::Queue(const Key& key, Pair& pair) {
    if (pair.queued) return;
    pair.queued = true;
    queue_.push_back(key);
}

void ContactLedger::Begin(b2Contact& contact) {
    b2Fixture* fa = contact.GetFixtureA();
    b2Fixture* fb = contact.GetFixtureB();
    Collider2D* ca = ColliderOf(fa);
    Collider2D* cb = ColliderOf(fb);
    if (!ca || !cb || ca == cb) return;
    bool flip = cb->InstanceId() < ca->InstanceId();
    Key key{flip ? cb->InstanceId() : ca->InstanceId(), flip ? ca->InstanceId() : cb->InstanceId()};
    Pair& p = pairs_[key];
    p.a = flip ? cb : ca;
    p.b = flip ? ca : cb;
    bool sensor = fa->IsSensor() || fb->IsSensor();
    if (p.touching == 0) {
        // The first touching piece tells how the contact began.
        p.points.clear();
        b2Body* ba = fa->GetBody();
        b2Body* bb = fb->GetBody();
        b2Vec2 at = ba->GetWorldCenter();
        if (!sensor) {
            b2WorldManifold wm;
            contact.GetWorldManifold(&wm);
            Vector2 n = ToVector(wm.normal);
            p.normal = flip ? -n : n;
            int count = contact.GetManifold()->pointCount;
            for (int i = 0; i < count; ++i) p.points.push_back({ToVector(wm.points[i]), {}, wm.separations[i]});
            if (count > 0) at = wm.points[0];
        }
        Vector2 rel = ToVector(bb->GetLinearVelocityFromWorldPoint(at) - ba->GetLinearVelocityFromWorldPoint(at));
        p.relativeVelocity = flip ? -rel : rel;
    }
    ++p.touching;
    p.trigger = sensor;
    Queue(key, p);
}

void ContactLedger::End(b2Contact& contact) {
    Collider2D* ca = ColliderOf(contact.GetFixtureA());
    Collider2D* cb = ColliderOf(contact.GetFixtureB());
    if (!ca || !cb || ca == cb) return;
    bool flip = cb->InstanceId() < ca->InstanceId();
    auto it = pairs_.find(Key{flip ? cb->InstanceId() : ca->InstanceId(), flip ? ca->InstanceId() : cb->InstanceId()});
    if (it == pairs_.end()) return;
    if (it->second.touching > 0) --it->second.touching;
    Queue(it->first, it->second);
}

void ContactLedger::Deliver() {
    std::vector<Key> keys;
    keys.swap(queue_);
    for (const Key& key : keys) {
        auto it = pairs_.find(key);
        if (it == pairs_.end()) continue;
        Pair& p = it->second;
        p.queued = false;
        bool touching = p.touching > 0;
        Event exitEvent, enterEvent;
        bool sendExit = false, sendEnter = false;
        if (p.reported && (!touching || p.reportedTrigger != p.trigger)) {
            sendExit = true;
            exitEvent = {p.a, p.b, false, p.reportedTrigger, p.normal, p.relativeVelocity, {}};
            p.reported = false;
        }
        // A collider switched off by an earlier receiver of this delivery starts
        // nothing new (a pickup taken by one of the character's colliders is
        // not taken again by the other).
        if (touching && !p.reported && p.a->IsLive() && p.b->IsLive()) {
            sendEnter = true;
            enterEvent = {p.a, p.b, true, p.trigger, p.normal, p.relativeVelocity, p.points};
            p.reported = true;
            p.reportedTrigger = p.trigger;
        }
        if (!touching) pairs_.erase(it);
        if (sendExit) Send(exitEvent);
        if (sendEnter) Send(enterEvent);
    }
}

void ContactLedger::Forget(Collider2D& collider) {
    struct Exit {
        uint64_t partnerId;
        bool partnerIsB;
        Event event;
    };
    std::vector<Exit> exits;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        Pair& p = it->second;
        if (p.a != &collider && p.b != &collider) {
            ++it;
            continue;
        }
        if (p.reported) {
            bool partnerIsB = p.a == &collider;
            Collider2D* partner = partnerIsB ? p.b : p.a;
            exits.push_back({partner->InstanceId(), partnerIsB,
                             {p.a, p.b, false, p.reportedTrigger, p.normal, p.relativeVelocity, {}}});
        }
        it = pairs_.erase(it);
    }
    // The table's order depends on addresses; runs must not.
    std::sort(exits.begin(), exits.end(), [](const Exit& x, const Exit& y) { return x.partnerId < y.partnerId; });
    // Only the partner hears it: the collider's own object is being taken apart.
    for (const Exit& x : exits) {
        const Event& e = x.event;
        if (!e.a || !e.b) continue;
        if (x.partnerIsB) SendSide(*e.b, *e.a, e, false);
        else SendSide(*e.a, *e.b, e, true);
    }
}

} // namespace ct
