/*
 * Turns pointer events into a tint. The four pointer handlers adjust two counters, presses_ and
 * hovers_, then call UpdateVisuals, which applies the colour StateColor picks from the counters
 * and IsInteractable.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/Reflection.h"
#include "platform/ui/CanvasGroup.h"

namespace ct {

bool Selectable::IsInteractable() const {
    return interactable && enabled && gameObject().activeInHierarchy() && !gameObject().destroyed() &&
           CanvasGroup::InteractableAt(gameObject());
}

// The first match wins, so a control both held and hovered shows pressedColor.
Color Selectable::StateColor() const {
    if (!IsInteractable()) return disabledColor;
    if (presses_ > 0) return pressedColor;
    if (hovers_ > 0) return highlightedColor;
    return normalColor;
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) ++presses_;
    UpdateVisuals();
}

// Releases are counted without asking IsInteractable, or a control made non-interactable while
// held would stay pressed. The test keeps a release whose press was not counted from taking
// presses_ below 0.
void Selectable::OnPointerUp(PointerEventData&) {
    if (presses_ > 0) --presses_;
    UpdateVisuals();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    ++hovers_;
    UpdateVisuals();
}

void Selectable::OnPointerExit(PointerEventData&) {
    if (hovers_ > 0) --hovers_;
    UpdateVisuals();
}

void Selectable::OnDisable() {
    presses_ = 0;
    hovers_ = 0;
}

void Selectable::UpdateVisuals() {
    if (Graphic* g = targetGraphic.get()) g->SetTint(StateColor());
}

void Selectable::Reflect(TypeBuilder<Selectable>& t) {
    t.Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("normalColor", &Selectable::normalColor)
        .Field("highlightedColor", &Selectable::highlightedColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor);
}

} // namespace ct
