#pragma once
// PointerRouter: the per-pointer state machine behind the interface's pointer
// events (see PointerEvents.h for who gets what). UISystem does the hit tests
// and hands each input here with the object that was hit (or null).
//
// Every pointer is followed on its own: its press target, its drag target,
// whether a drag began, whether a click may still follow, and the objects it
// is over. Fingers (ids 0 and up) are forgotten when they lift; the mouse
// (-1) is kept for hovering.
#include <map>
#include <vector>

#include "platform/core/Object.h"
#include "platform/ui/PointerEvents.h"

namespace ct {

class GameObject;

class PointerRouter {
public:
    /// Screen pixels a pressed pointer must move before a drag begins.
    float dragThreshold = 10;

    void Down(int pointerId, Vector2 position, GameObject* hit);
    void Move(int pointerId, Vector2 position, GameObject* hit);
    void Up(int pointerId, Vector2 position, GameObject* hit);

    bool IsDown(int pointerId) const;
    bool IsDragging(int pointerId) const;
    /// The object that took this pointer's press, or null.
    GameObject* PressTarget(int pointerId) const;

private:
    struct Pointer {
        Ref<GameObject> press;
        Ref<GameObject> drag;
        std::vector<Ref<GameObject>> over;
        Vector2 position;
        Vector2 pressPosition;
        bool down = false;
        bool dragging = false;
        bool eligibleForClick = false;
    };

    PointerEventData EventFor(int id, const Pointer& p, Vector2 delta) const;
    void Hover(Pointer& p, GameObject* hit, const PointerEventData& e);

    std::map<int, Pointer> pointers_;
};

} // namespace ct
