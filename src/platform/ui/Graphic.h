#pragma once
// Graphic: base of what the interface draws (Image, Text).
//
// A graphic draws into its object's RectTransform rectangle with `color`
// (channels above 1, as code that writes 255 does, count as full), times the
// tint a Button or Slider sets to show its state, times the alpha of the
// CanvasGroups above it. raycastTarget makes it catch the pointer (see
// PointerEvents.h for where the event then goes). Disabled or hidden graphics
// neither draw nor catch.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/ui/CanvasSpace.h"
#include "platform/ui/Rect.h"

namespace ct {

template <class T> class TypeBuilder;
class Graphics;
class RectTransform;

/// What a graphic needs to draw one frame.
struct UIDrawContext {
    Graphics& graphics;
    /// The map from its canvas to the screen.
    const CanvasSpace& space;
};

class Graphic : public Behaviour {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;

    /// Draws into `canvasRect` (canvas units) with the CanvasGroup alpha `alpha`.
    /// Called by UISystem only.
    virtual void Draw(const UIDrawContext& context, const Rect& canvasRect, float alpha) = 0;

    /// State colour of a Selectable, multiplied into `color`; white by default.
    void SetTint(Color tint) { tint_ = tint; }
    Color tint() const { return tint_; }
    /// The colour drawn: color (clamped) x tint x group alpha.
    Color DrawColor(float alpha) const;

    static void Reflect(TypeBuilder<Graphic>& t);

private:
    Color tint_ = Color::White();
};

} // namespace ct
