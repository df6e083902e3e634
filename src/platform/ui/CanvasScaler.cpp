/*
 * Works out how many screen pixels one canvas unit takes, from either a fixed factor or the ratio
 * of screen size to design size, and exposes the settings to the reflection tables.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Reflection.h"

namespace ct {

float CanvasScaler::ScaleFor(Vector2 screen) const {
    float k = 1;
    if (uiScaleMode == ScaleMode::ConstantPixelSize) {
        k = scaleFactor;
    } else if (screen.x > 0 && screen.y > 0) {
        // A side without a design size borrows the screen's, giving a ratio of 1.
        float rw = referenceResolution.x > 0 ? referenceResolution.x : screen.x;
        float rh = referenceResolution.y > 0 ? referenceResolution.y : screen.y;
        float sx = screen.x / rw, sy = screen.y / rh;
        switch (screenMatchMode) {
        case ScreenMatchMode::Expand: k = std::min(sx, sy); break;
        case ScreenMatchMode::Shrink: k = std::max(sx, sy); break;
        default: {
            float w = math::Clamp01(matchWidthOrHeight);
            // Screen 1600x600 on 800x600 at weight 0.5: logs 1 and 0 blend to 0.5, so k is about
            // 1.41.
            k = std::exp2(std::log2(sx) * (1 - w) + std::log2(sy) * w);
        }
        }
    }
    // Catches a zero, negative or non-finite factor, so callers can divide by the result.
    return (k > 0 && std::isfinite(k)) ? k : 1;
}

void CanvasScaler::Reflect(TypeBuilder<CanvasScaler>& t) {
    t.Enum("uiScaleMode", &CanvasScaler::uiScaleMode, {"ConstantPixelSize", "ScaleWithScreenSize"})
        .Field("scaleFactor", &CanvasScaler::scaleFactor)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Enum("screenMatchMode", &CanvasScaler::screenMatchMode, {"MatchWidthOrHeight", "Expand", "Shrink"})
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

} // namespace ct
