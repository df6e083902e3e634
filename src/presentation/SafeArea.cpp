/*
 * Turns the safe area from pixels into anchor fractions once, on start, then adjusts the canvas
 * scaler by screen shape. The corners are computed even when there is no rectangle to apply them
 * to.
 */
#include "presentation/SafeArea.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace ct {

void SafeArea::OnStart() {
    rectTransform = GetComponent<RectTransform>();
    safeArea = Screen::SafeArea(engine());
    minAnchor = {safeArea.x, safeArea.y};
    maxAnchor = {safeArea.x + safeArea.width, safeArea.y + safeArea.height};

    Vector2 screen = Screen::Size(engine());
    Log::Info(std::to_string(int(screen.x)));
    // Dividing by the screen size gives fractions: on a 2000 pixel wide screen, a safe area from
    // 100 to 1900 becomes 0.05 to 0.95.
    minAnchor.x /= screen.x;
    maxAnchor.x /= screen.x;
    minAnchor.y /= screen.y;
    maxAnchor.y /= screen.y;

    if (rectTransform) {
        rectTransform->anchorMin = minAnchor;
        rectTransform->anchorMax = maxAnchor;
    }
    // 1920 x 1080 gives about 1.778 and keeps its weighting; 1440 x 1080 gives 1.33 and gets 0.
    if (screen.x / screen.y < 1.77f && canvS) canvS->matchWidthOrHeight = 0;
}

void SafeArea::Reflect(TypeBuilder<SafeArea>& t) {
    t.Field("rectTransform", &SafeArea::rectTransform)
        .Property<std::vector<float>>(
            "safeArea",
            [](const SafeArea& s) {
                return std::vector<float>{s.safeArea.x, s.safeArea.y, s.safeArea.width, s.safeArea.height};
            },
            [](SafeArea& s, std::vector<float> v) {
                // The setter reads exactly four elements, so other lengths are refused first.
                if (v.size() != 4) throw FieldError("expected [x, y, width, height]");
                s.safeArea = {v[0], v[1], v[2], v[3]};
            })
        .Field("minAnchor", &SafeArea::minAnchor)
        .Field("maxAnchor", &SafeArea::maxAnchor)
        .Field("canvS", &SafeArea::canvS);
}

} // namespace ct
