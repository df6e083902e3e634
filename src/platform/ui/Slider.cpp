/*
 * Keeps one raw number, value_, and derives the rest from it: value() clamps it, normalizedValue()
 * maps it to 0..1, and UpdateVisuals() writes that to the fill and handle. Pointer input goes the
 * other way, from SetFromPointer through SetNormalizedValue to SetValue, which redraws and then
 * notifies.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/core/Reflection.h"
#include "platform/ui/Image.h"

namespace ct {

// The bounds are sorted first, so minValue may be above maxValue. NaN becomes the lower bound,
// since comparisons cannot clamp it.
float Slider::Clamp(float v) const {
    float lo = std::fmin(minValue, maxValue), hi = std::fmax(minValue, maxValue);
    if (std::isnan(v)) v = lo;
    v = math::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::value() const { return Clamp(value_); }

void Slider::SetValueWithoutNotify(float v) {
    value_ = v;
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    float before = value();
    value_ = Clamp(v);
    UpdateVisuals();
    if (value_ == before) return;
    // Works on a copy, so the filled-in arguments do not stay in onValueChanged; there they remain
    // null and take the new value at the next change too.
    EventList calls = onValueChanged;
    for (EventCall& c : calls.calls)
        if (c.argument.is_null()) c.argument = value_;
    calls.Invoke();
}

float Slider::normalizedValue() const {
    if (minValue == maxValue) return 0;
    // Works for a range that runs downwards: with min 10, max 0 and value 2.5 it gives -7.5 / -10
    // = 0.75.
    return math::Clamp01((value() - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * math::Clamp01(n)); }

void Slider::UpdateVisuals() {
    Selectable::UpdateVisuals();
    float n = normalizedValue();
    bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    auto axis = [vertical](Vector2& v) -> float& { return vertical ? v.y : v.x; };
    if (RectTransform* fill = fillRect.get()) {
        Image* image = fill->GetComponent<Image>();
        if (image && image->type == ImageType::Filled) {
            image->fillAmount = n;
        } else {
            // With n = 0.25 the fill spans 0..0.25, or 0.75..1 when reversed, so it grows from the
            // opposite edge.
            axis(fill->anchorMin) = reversed ? 1 - n : 0;
            axis(fill->anchorMax) = reversed ? 1 : n;
        }
    }
    if (RectTransform* handle = handleRect.get()) {
        float at = reversed ? 1 - n : n;
        axis(handle->anchorMin) = at;
        axis(handle->anchorMax) = at;
    }
}

void Slider::SetFromPointer(const PointerEventData& e) {
    // The area must be the parent, not the fill itself: the fill's anchors move with the value, so
    // measuring against it would shift the scale during a drag.
    const RectTransform* area = GetComponent<RectTransform>();
    if (fillRect && fillRect->gameObject().Parent())
        area = fillRect->gameObject().Parent()->GetComponent<RectTransform>();
    else if (handleRect && handleRect->gameObject().Parent())
        area = handleRect->gameObject().Parent()->GetComponent<RectTransform>();
    if (!area) return;
    Vector2 local;
    if (!area->ScreenPointToLocal(e.position, local)) return;
    Rect r = area->rect();
    bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    float span = vertical ? r.height : r.width;
    if (span <= 0) return;
    // Subtracting the rectangle's own origin matters because it need not be 0: with r.x = -50,
    // width 200 and local.x = 0, n is 50 / 200 = 0.25. A pointer beyond an end is clamped by
    // SetNormalizedValue.
    float n = vertical ? (local.y - r.y) / span : (local.x - r.x) / span;
    SetNormalizedValue(reversed ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    // The base counts the press first, so the redraw made by SetValue already shows the pressed
    // colour.
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e);
}

void Slider::Reflect(TypeBuilder<Slider>& t) {
    t.Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Enum("direction", &Slider::direction, {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"})
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Property<float>("value", [](const Slider& s) { return s.value(); },
                         [](Slider& s, float v) { s.SetValueWithoutNotify(v); })
        .Field("onValueChanged", &Slider::onValueChanged)
        .Operation("SetValue", &Slider::SetValue);
}

} // namespace ct
