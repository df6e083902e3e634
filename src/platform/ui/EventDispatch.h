#pragma once
// Delivery of pointer events to handler components (see PointerEvents.h).
#include <vector>

#include "platform/core/GameObject.h"

namespace ct::ui {

/// The live components of `object` that implement I.
template <class I>
std::vector<I*> HandlersOn(const GameObject& object) {
    std::vector<I*> out;
    if (!object.activeInHierarchy() || object.destroyed()) return out;
    for (const auto& c : object.components())
        if (c->IsLive())
            if (I* h = dynamic_cast<I*>(c.get())) out.push_back(h);
    return out;
}

/// The first object from `start` upwards with a live handler for I, or null.
template <class I>
GameObject* FindHandler(GameObject* start) {
    for (GameObject* o = start; o; o = o->Parent())
        if (!HandlersOn<I>(*o).empty()) return o;
    return nullptr;
}

/// Calls `fn(handler)` on every live handler for I on `target` (a snapshot, so
/// handlers may add components). False when there was none.
template <class I, class F>
bool Execute(GameObject* target, F&& fn) {
    if (!target) return false;
    std::vector<I*> handlers = HandlersOn<I>(*target);
    for (I* h : handlers) fn(*h);
    return !handlers.empty();
}

} // namespace ct::ui
