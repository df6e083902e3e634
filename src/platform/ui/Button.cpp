/*
 * Turns pointer events, real or scripted, into runs of the button's event lists; for presses and
 * releases Selectable's handler runs first. Press, Release and Click build an event and go through
 * the same handlers, so the interactable checks apply to them too.
 */
#include "platform/ui/Button.h"

#include "platform/core/Reflection.h"
#include "platform/ui/RectTransform.h"

namespace ct {

void Button::OnPointerDown(PointerEventData& e) {
    if (!IsInteractable()) return;
    Selectable::OnPointerDown(e);
    onPointerDown.Invoke();
}

void Button::OnPointerUp(PointerEventData& e) {
    // Read before Selectable handles the release, which may change the count. A button disabled in
    // mid-hold has presses_ above 0 here, so onPointerUp still runs.
    bool held = presses_ > 0;
    Selectable::OnPointerUp(e);
    if (held || IsInteractable()) onPointerUp.Invoke();
}

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

PointerEventData Button::ScriptedEvent() const {
    PointerEventData e;
    e.pointerId = kScriptPointerId;
    if (const RectTransform* rt = GetComponent<RectTransform>()) rt->ScreenCenter(e.position);
    e.pressPosition = e.position;
    return e;
}

void Button::Press() {
    PointerEventData e = ScriptedEvent();
    OnPointerDown(e);
}

void Button::Release() {
    PointerEventData e = ScriptedEvent();
    OnPointerUp(e);
}

void Button::Click() {
    PointerEventData e = ScriptedEvent();
    OnPointerClick(e);
}

void Button::Reflect(TypeBuilder<Button>& t) {
    t.Field("onClick", &Button::onClick)
        .Field("onPointerDown", &Button::onPointerDown)
        .Field("onPointerUp", &Button::onPointerUp)
        .Operation("OnPointerDown", &Button::Press)
        .Operation("OnPointerUp", &Button::Release)
        .Operation("OnPointerClick", &Button::Click);
}

} // namespace ct
