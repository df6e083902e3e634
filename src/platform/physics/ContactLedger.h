#pragma once
// ContactLedger: turns Box2D's contacts between fixtures into enter and exit
// events between colliders (physics internals).
//
// A collider may be several fixtures (a capsule is three), so a pair of colliders
// counts its touching fixture pairs. Events are settled only when delivered:
// a pair that stops and starts touching between two deliveries (its fixtures
// rebuilt, its body type changed) reports nothing, and one that starts touching
// reports the contact as it was when it began.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/Collision2D.h"

class b2Contact;

namespace ct {

class Collider2D;

class ContactLedger {
public:
    /// From the Box2D listener, during a step or when fixtures are destroyed.
    void Begin(b2Contact& contact);
    void End(b2Contact& contact);

    /// Sends the enter and exit events settled since the last delivery, in the
    /// order the pairs changed. Events that receivers cause go out next time.
    void Deliver();
    /// The collider is being freed and its fixtures are gone: its touching
    /// partners get their exit now, and its pairs are dropped.
    void Forget(Collider2D& collider);

    size_t pairCount() const { return pairs_.size(); }

private:
    // By instance id, lower first: stable from run to run, unlike addresses.
    struct Key {
        uint64_t a;
        uint64_t b;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Pair {
        Collider2D* a = nullptr;  // the lower instance id of the two
        Collider2D* b = nullptr;
        int touching = 0;          // touching fixture pairs
        bool trigger = false;      // the touch is through a sensor
        bool reported = false;     // an enter went out, its exit not yet
        bool reportedTrigger = false;
        bool queued = false;
        // The contact as it began, seen from a: normal from a towards b,
        // velocity of b relative to a.
        Vector2 normal;
        Vector2 relativeVelocity;
        std::vector<ContactPoint2D> points;
    };

    void Queue(const Key& key, Pair& pair);

    std::unordered_map<Key, Pair, KeyHash> pairs_;
    std::vector<Key> queue_;
};

} // namespace ct
