#pragma once
// ShowOnPointer: shows its object's CanvasGroup while the player plays by touch
// or mouse, and fades it out while they play with the keyboard or a gamepad,
// so on-screen buttons do not cover a desktop player's view.
//
// It looks at each frame's input (InputService::events()) in OnFrame: a key or
// gamepad button going down hides the group (alpha 0, no raycasts), a pointer
// going down shows it again (alpha 1, raycasts). The controls underneath stay
// active and enabled, so their KeyBindings keep working while hidden. Input
// made in code (console presses, tests) is not looked at; the group starts
// shown.
#include "platform/core/Behaviour.h"

namespace ct {

template <class T> class TypeBuilder;

class ShowOnPointer : public Behaviour {
public:
    /// True while the group is shown.
    bool shown() const { return shown_; }
    /// Shows or hides the group at once.
    void Show(bool show);

    void OnFrame() override;

    static void Reflect(TypeBuilder<ShowOnPointer>& t);

private:
    bool shown_ = true;
};

} // namespace ct
