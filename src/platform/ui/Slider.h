#pragma once
// Slider: a value between minValue and maxValue shown by a fill (a health
// bar) and optionally dragged by the player.
//
// The fill follows the normalised value n = (value - min) / (max - min):
// when fillRect's object has an Image of type Filled its fillAmount becomes n,
// otherwise fillRect's anchors along the slider's direction span 0..n (its
// sizeDelta should then be 0 along that axis so it fills the fill area);
// handleRect, when set, is anchored at n. The visuals are brought up to date
// by SetValue at once and before every layout (so values set by scene data or
// the console show as well).
//
// value() is always within min..max (and whole with wholeNumbers); a value
// stored before the range was set (scene files set fields in any order) is
// clamped when read. SetValue runs onValueChanged when the value changes;
// its calls without an argument of their own receive the new value.
//
// When interactable, a press or drag on the slider sets the value from the
// pointer's place in the fill area (fillRect's parent, else handleRect's
// parent, else the slider's own rectangle).
#include "platform/core/EventList.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace ct {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IDragHandler {
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    EventList onValueChanged;

    float value() const;
    void SetValue(float v);
    /// Sets the value (kept as given, clamped when read) without running onValueChanged.
    void SetValueWithoutNotify(float v);
    /// 0..1; 0 when min equals max.
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    void UpdateVisuals() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

    static void Reflect(TypeBuilder<Slider>& t);

private:
    float Clamp(float v) const;
    void SetFromPointer(const PointerEventData& e);

    float value_ = 0;
};

} // namespace ct
