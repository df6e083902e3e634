/*
 * Turns pointer drags into a clamped anchored position for one UI rectangle. Every drag event
 * starts from the position the last one left and adds its own delta, so no drag state is kept
 * here; the end of the drag then truncates the result.
 */
#include "player/ChangeMobileConroller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

namespace ct {

void ChangeMobileConroller::Reflect(TypeBuilder<ChangeMobileConroller>& t) {
    t.Field("button", &ChangeMobileConroller::button)
        .Field("clampX", &ChangeMobileConroller::clampX)
        .Field("mainCanvas", &ChangeMobileConroller::mainCanvas);
}

void ChangeMobileConroller::OnDrag(PointerEventData& e) {
    if (!button) return;
    const float scale = mainCanvas ? mainCanvas->scaleFactor() : 1.f;
    Vector2 p = button->anchoredPosition + e.delta / scale;
    float low = -clampX, high = clampX;
    // Never past the edges of the bar it sits in, or the saved button could not be reached in a level.
    if (const GameObject* parent = button->gameObject().Parent())
        if (const RectTransform* bar = parent->GetComponent<RectTransform>()) {
            const float width = bar->rect().width;
            const float half = button->rect().width * 0.5f;
            const float anchorX = button->anchorMin.x * width;
            if (width > 2 * half) {
                // With a bar 1000 wide, a button 100 wide and its anchor at the middle (anchorX
                // 500), the limits narrow to -450..450 unless clampX is tighter.
                low = std::max(low, half - anchorX);
                high = std::min(high, width - half - anchorX);
            }
        }
    // The two ranges can fail to meet: anchorX 0, half 50 and clampX 20 give low 50 and high 20.
    // Then clampX alone decides.
    p.x = low <= high ? math::Clamp(p.x, low, high) : math::Clamp(p.x, -clampX, clampX);
    p.y = math::Clamp(p.y, 75, 350);
    button->SetAnchoredPosition(p);
}

void ChangeMobileConroller::OnEndDrag(PointerEventData&) {
    if (!button) return;
    button->SetAnchoredPosition({std::trunc(button->anchoredPosition.x), std::trunc(button->anchoredPosition.y)});
}

} // namespace ct
