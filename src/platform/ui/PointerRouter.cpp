/*
 * Turns downs, moves and ups into handler calls, keeping one Pointer record per id in pointers_.
 * Down picks the press and drag targets, Move updates hovering and starts or continues a drag, and
 * Up ends the press, then may click and end the drag. Handlers run in the middle of these steps
 * and may call back into the router, so records are looked up again after them.
 */
#include "platform/ui/PointerRouter.h"

#include <algorithm>

#include "platform/ui/EventDispatch.h"

namespace ct {

PointerEventData PointerRouter::EventFor(int id, const Pointer& p, Vector2 delta) const {
    PointerEventData e;
    e.position = p.position;
    e.delta = delta;
    e.pointerId = id;
    e.pressPosition = p.pressPosition;
    e.dragging = p.dragging;
    return e;
}

// Compares the path from the hit up to the root with the path stored last time. Moving from button
// A to button B in one panel sends exit to A and enter to B, while the panel, being on both paths,
// hears nothing. A null hit makes everything exit.
void PointerRouter::Hover(Pointer& p, GameObject* hit, const PointerEventData& e) {
    std::vector<GameObject*> now;
    for (GameObject* o = hit; o; o = o->Parent()) now.push_back(o);
    // Leave first, innermost first; then enter, outermost first.
    std::vector<Ref<GameObject>> before = p.over;
    for (const Ref<GameObject>& r : before) {
        GameObject* o = r.get();
        if (!o || std::find(now.begin(), now.end(), o) != now.end()) continue;
        // Each object gets its own copy, since handlers take the event by non-const reference and
        // could change it for the next object.
        PointerEventData ev = e;
        ui::Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(ev); });
    }
    for (auto it = now.rbegin(); it != now.rend(); ++it) {
        GameObject* o = *it;
        bool was = std::any_of(before.begin(), before.end(), [o](const Ref<GameObject>& r) { return r.get() == o; });
        if (!was) {
            PointerEventData ev = e;
            ui::Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(ev); });
        }
    }
    std::vector<Ref<GameObject>> after(now.begin(), now.end());
    p.over = std::move(after);
}

void PointerRouter::Down(int id, Vector2 position, GameObject* hit) {
    Pointer& p = pointers_[id];
    if (p.down) {
        // A release that never came: end the old press (without a click) first.
        p.eligibleForClick = false;
        Up(id, position, hit);
    }
    // Looked up again because Up erases a finger's record; the lookup then makes a fresh one.
    Pointer& q = pointers_[id];
    q.position = q.pressPosition = position;
    q.down = true;
    q.dragging = false;
    q.eligibleForClick = true;
    PointerEventData e = EventFor(id, q, {0, 0});
    Hover(q, hit, e);

    // A down handler anywhere up the hierarchy wins over a click handler nearer the hit; the click
    // search runs only when there is none.
    GameObject* target = ui::FindHandler<IPointerDownHandler>(hit);
    if (target)
        ui::Execute<IPointerDownHandler>(target, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    else
        target = ui::FindHandler<IPointerClickHandler>(hit);
    // Handlers may have reshaped the map; look the pointer up again.
    Pointer& r = pointers_[id];
    r.press = target;
    r.drag = ui::FindHandler<IDragHandler>(hit);
}

void PointerRouter::Move(int id, Vector2 position, GameObject* hit) {
    Pointer& p = pointers_[id];
    Vector2 delta = position - p.position;
    p.position = position;
    PointerEventData e = EventFor(id, p, delta);
    Hover(p, hit, e);
    Pointer& q = pointers_[id];
    if (!q.down) return;

    GameObject* drag = q.drag.get();
    // Measured from the press position, not the last move, so small steps add up: at threshold 10,
    // three moves of 4 pixels the same way begin the drag at 12.
    if (drag && !q.dragging && Vector2::Distance(position, q.pressPosition) >= dragThreshold) {
        q.dragging = true;
        q.eligibleForClick = false;
        // The event was built before the drag began, so its flag is set by hand.
        e.dragging = true;
        GameObject* press = q.press.get();
        if (press && press != drag) {
            // Cleared before the call so that the later Up does not send this object a second
            // pointer up.
            q.press = nullptr;
            ui::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        }
        ui::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
    }
    if (pointers_[id].dragging && drag)
        ui::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(e); });
}

void PointerRouter::Up(int id, Vector2 position, GameObject* hit) {
    auto it = pointers_.find(id);
    if (it == pointers_.end() || !it->second.down) {
        // An up without a press reaches no handler; a finger's record is still dropped.
        if (id >= 0) pointers_.erase(id);
        return;
    }
    // Take the state out first: handlers may press again with the same id.
    Pointer p = it->second;
    Vector2 delta = position - p.position;
    p.position = position;
    it->second.down = false;
    it->second.press = nullptr;
    it->second.drag = nullptr;
    it->second.dragging = false;
    it->second.position = position;
    // Built from the copy, so handlers still see dragging as true although the stored record is
    // already reset.
    PointerEventData e = EventFor(id, p, delta);

    GameObject* press = p.press.get();
    if (press) ui::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    // The search climbs from the hit, so releasing over a label inside the pressed button still
    // clicks the button.
    if (press && p.eligibleForClick && ui::FindHandler<IPointerClickHandler>(hit) == press)
        ui::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    if (p.dragging)
        if (GameObject* drag = p.drag.get())
            ui::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(e); });

    auto again = pointers_.find(id);
    // If a handler pressed this id again, the record belongs to the new press and its hover state
    // must stay.
    if (again == pointers_.end() || again->second.down) return;
    e.dragging = false;
    if (id >= 0) {
        Hover(again->second, nullptr, e);  // a lifted finger is over nothing
        pointers_.erase(id);
    } else {
        Hover(again->second, hit, e);
    }
}

bool PointerRouter::IsDown(int id) const {
    auto it = pointers_.find(id);
    return it != pointers_.end() && it->second.down;
}

bool PointerRouter::IsDragging(int id) const {
    auto it = pointers_.find(id);
    return it != pointers_.end() && it->second.dragging;
}

GameObject* PointerRouter::PressTarget(int id) const {
    auto it = pointers_.find(id);
    return it == pointers_.end() ? nullptr : it->second.press.get();
}

} // namespace ct
