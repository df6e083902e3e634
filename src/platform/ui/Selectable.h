#pragma once
// Selectable: base of the interface controls a player presses (Button, Slider).
//
// It follows the pointers on it and tints `targetGraphic` with the colour of
// its state: normalColor, highlightedColor (a mouse over it), pressedColor
// (held by any pointer or bound key), disabledColor (not interactable). A
// control is interactable when `interactable` is set, it is enabled and shown,
// and no CanvasGroup above it says otherwise.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"

namespace ct {

template <class T> class TypeBuilder;

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool IsInteractable() const;
    /// Held by at least one pointer or key.
    bool isPressed() const { return presses_ > 0; }
    Color StateColor() const;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    /// Forgets presses and hovers (a hidden control is released).
    void OnDisable() override;

    /// Brings the tint (and a subclass's visuals) up to date. UISystem calls it
    /// before every layout.
    virtual void UpdateVisuals();

    static void Reflect(TypeBuilder<Selectable>& t);

protected:
    int presses_ = 0;
    int hovers_ = 0;
};

} // namespace ct
