#pragma once
// Button: runs event lists when it is pressed, released and clicked.
//
//   onPointerDown  a pointer (finger, mouse, bound key) went down on it
//   onPointerUp    that pointer was released, wherever it is by then
//   onClick        released over the button (a tap), no drag in between
//
// Hold controls bind press and release: a move button calls "MooveRight" in
// onPointerDown and "StopCharacter" in onPointerUp; each finger is its own
// pointer, so holding one button does not disturb a tap on another. Nothing
// runs while the button is not interactable, except the release of a press it
// took (so a hold always ends).
//
// Operations for event lists and the automation console, acting as one
// scripted pointer: "OnPointerDown" (press), "OnPointerUp" (release),
// "OnPointerClick" (click).
#include "platform/core/EventList.h"
#include "platform/ui/Selectable.h"

namespace ct {

class Button : public Selectable, public IPointerClickHandler {
public:
    EventList onClick;
    EventList onPointerDown;
    EventList onPointerUp;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;

    /// The same as a pointer of kScriptPointerId at the button's centre.
    void Press();
    void Release();
    void Click();

    static void Reflect(TypeBuilder<Button>& t);

private:
    PointerEventData ScriptedEvent() const;
};

} // namespace ct
