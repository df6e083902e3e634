/*
 * Places the active children that have a RectTransform by walking them in order with a running x;
 * inactive ones take no space.
 */
#include "platform/ui/RowLayout.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

namespace ct {

void RowLayout::Reflect(TypeBuilder<RowLayout>& t) { t.Field("spacing", &RowLayout::spacing); }

void RowLayout::Arrange() {
    float x = 0;
    for (Transform* child : transform().children()) {
        GameObject& o = child->gameObject();
        if (!o.activeSelf()) continue;
        auto* rect = o.GetComponent<RectTransform>();
        if (!rect) continue;
        rect->anchoredPosition.x = x;
        // Widths 40 and 60 with spacing 5 put three children at 0, 45 and 110.
        x += rect->sizeDelta.x + spacing;
    }
}

} // namespace ct
