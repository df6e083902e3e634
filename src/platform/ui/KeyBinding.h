#pragma once
// KeyBinding: keyboard keys and gamepad buttons that work an on-screen
// control, so a desktop player plays with arrows, space and Esc.
//
// Put it beside a Button (or any pointer handler). Holding a bound key is a
// held press of that control: pointer down on the object's handlers when the
// first bound key goes down, pointer up and then click when the last one is
// released. Auto-repeat is ignored.
//
// Names are matched ignoring case. Keyboard keys go by SDL's key names: "Left",
// "Right", "Up", "Down", "A", "D", "W", "Space", "Return", "Escape",
// "Left Shift", ... Gamepad buttons by position: "South" (A on an Xbox pad),
// "East", "West", "North", "DPadLeft", "DPadRight", "DPadUp", "DPadDown",
// "LeftShoulder", "RightShoulder", "Start", "Back", "Guide", "LeftStick",
// "RightStick"; the left stick pushed past half way gives "StickLeft",
// "StickRight", "StickUp", "StickDown".
//
// Keys do nothing while the object is hidden or the binding disabled; a key
// still held when that happens is forgotten.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

namespace ct {

template <class T> class TypeBuilder;

class KeyBinding : public Behaviour {
public:
    std::vector<std::string> keys;

    bool Binds(const std::string& name) const;
    /// True while a bound key is held.
    bool held() const { return !held_.empty(); }

    /// A key went down or up (UISystem calls these for every binding that
    /// Binds the name). `pointerId` is kKeyboardPointerId or kGamepadPointerId.
    void KeyDown(const std::string& name, int pointerId);
    void KeyUp(const std::string& name, int pointerId);
    void OnDisable() override { held_.clear(); }

    static void Reflect(TypeBuilder<KeyBinding>& t);

private:
    std::vector<std::string> held_;
};

} // namespace ct
