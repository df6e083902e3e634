#pragma once
// MenuFocus: the menu by keyboard or gamepad. The arrows (or the d-pad and
// stick) move a focus frame over the buttons of the panel in front, in
// reading order; Return, Space or the pad's A button presses the focused
// button, or the panel's default button when nothing has focus yet; Escape,
// Backspace or B presses the panel's back button.
//
// `layers` lists the panels from the front-most back, the start screen last;
// the panel in front is the first one shown. `defaultButtons` and
// `backButtons` run parallel to it (either may be empty for a panel). Scene
// buttons bound to the keys call Next, Previous, Press and Back.
//
// While another canvas is drawn over the menu (a rewarded video, the review
// prompt) the keys are left to it and the frame hides.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace ct {

template <class T> class TypeBuilder;
class Button;
class Canvas;
class GameObject;
class RectTransform;

class MenuFocus : public Behaviour {
public:
    std::vector<Ref<GameObject>> layers;
    std::vector<Ref<Button>> defaultButtons;
    std::vector<Ref<Button>> backButtons;
    /// The frame drawn round the focused button; a direct child of the menu canvas.
    Ref<RectTransform> highlight;
    /// Canvas units the frame stands out round the button.
    float padding = 10;
    Ref<Canvas> menuCanvas;

    void OnFrame() override;

    void Next();
    void Previous();
    void Press();
    void Back();
    /// Drops the focus (a new panel opens with nothing focused).
    void Forget();

    Button* focused() const { return focused_.get(); }
    /// The buttons that can take the focus now, in reading order.
    std::vector<Button*> Candidates() const;

    static void Reflect(TypeBuilder<MenuFocus>& t);

private:
    int FrontLayer() const;
    bool Covered() const;
    void Move(int step);
    void PlaceHighlight();

    Ref<Button> focused_;
    int focusLayer_ = -1;
};

} // namespace ct
