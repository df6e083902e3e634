#include "player/ChangeMobileConroller.h"

#include <cmath>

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
    p.x = math::Clamp(p.x, -clampX, clampX);
    p.y = math::Clamp(p.y, 75, 350);
    button->SetAnchoredPosition(p);
}

void ChangeMobileConroller::OnEndDrag(PointerEventData&) {
    if (!button) return;
    button->SetAnchoredPosition({std::trunc(button->anchoredPosition.x), std::trunc(button->anchoredPosition.y)});
}

} // namespace ct
