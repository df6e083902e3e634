#pragma once
// InputEvent: one piece of player input as the interface takes it, free of
// SDL so scripts and tests can make them.
#include <string>

#include "platform/core/Math.h"

namespace ct {

struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };

    Kind kind = Kind::PointerMove;
    /// Pointer events: -1 the mouse, 0.. fingers (see PointerEvents.h).
    int pointerId = -1;
    /// Pointer events: screen pixels, origin at the lower-left, y up.
    Vector2 position;
    /// Key events: the key or gamepad button name (see KeyBinding.h).
    std::string key;
    /// Key events: from a gamepad rather than the keyboard.
    bool gamepad = false;

    static InputEvent Pointer(Kind kind, int id, Vector2 position) {
        InputEvent e;
        e.kind = kind;
        e.pointerId = id;
        e.position = position;
        return e;
    }
    static InputEvent Key(Kind kind, std::string name, bool fromGamepad = false) {
        InputEvent e;
        e.kind = kind;
        e.key = std::move(name);
        e.gamepad = fromGamepad;
        return e;
    }
};

} // namespace ct
