#pragma once
// Pointer events: what the interface tells components about touches, the mouse
// and bound keys. A component takes an event by deriving from the matching
// handler interface below (any number of them):
//
//   class Knob : public Behaviour, public IBeginDragHandler, public IDragHandler { ... };
//
// Positions are screen pixels with the origin at the lower-left corner and y up
// (so `delta / canvas.scaleFactor()` is a move in canvas units). Handlers run
// on the main loop at the start of the frame (before physics), one event at a
// time, in the order the input arrived.
//
// Who gets an event: the topmost raycast target under the pointer is the hit;
// from there the hierarchy is searched upwards for the first object with a live
// component implementing the handler, and every such component of that object
// gets it (a label inside a button passes its press to the button).
//
//   down   the press target: the first object up from the hit with a down
//          handler (else a click handler).
//   up     always the press target of that pointer, wherever the pointer is
//          released, as long as the target is still live; a hold button gets
//          its release even when the thumb slid off it.
//   click  after up, when the release is over the press target (or inside it)
//          and no drag began.
//   enter/exit  every object on the path from the hit upwards that the pointer
//          came onto / left. Touches enter on down and exit on up; the mouse
//          hovers.
//   begin drag / drag / end drag  go to the first object up from the press hit
//          with a drag handler, once the pointer has moved `dragThreshold`
//          pixels (UISystem) from where it went down; a press target that is not
//          the dragged object then gets its up at once and no click follows.
//
// Pointer ids: the mouse is -1; each finger gets the lowest free id from 0
// while it touches (so a thumb held on a move button and another finger
// tapping jump are independent); keys bound with KeyBinding use
// kKeyboardPointerId and gamepad buttons kGamepadPointerId; presses made by
// operations (the automation console's press, release and click) use
// kScriptPointerId.
#include "platform/core/Math.h"

namespace ct {

constexpr int kMousePointerId = -1;
constexpr int kKeyboardPointerId = -10;
constexpr int kGamepadPointerId = -11;
constexpr int kScriptPointerId = -12;

struct PointerEventData {
    /// Where the pointer is now, screen pixels, y up.
    Vector2 position;
    /// Movement since the previous event of this pointer, screen pixels, y up.
    Vector2 delta;
    int pointerId = kMousePointerId;
    /// Where this pointer went down.
    Vector2 pressPosition;
    /// True from the begin-drag event until the pointer is released.
    bool dragging = false;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

} // namespace ct
