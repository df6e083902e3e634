/*
 * Combines a graphic's colour with its state tint and group alpha, and finds its rectangle.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/Reflection.h"
#include "platform/ui/RectTransform.h"

namespace ct {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Color Graphic::DrawColor(float alpha) const {
    Color c = color.Clamped();
    Color t = tint_.Clamped();
    // Alphas multiply: colour 1, tint 0.5 and group 0.5 draw at 0.25.
    return {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a * math::Clamp01(alpha)};
}

void Graphic::Reflect(TypeBuilder<Graphic>& t) {
    t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

} // namespace ct
