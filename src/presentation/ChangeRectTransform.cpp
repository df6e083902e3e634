/*
 * Moves a rectangle towards a target in a counted series of timed steps. OnRectChange only starts
 * RectMoove, which reads the current position anew at each step, so it carries on from wherever
 * other code has put the rectangle.
 */
#include "presentation/ChangeRectTransform.h"

#include "platform/core/Reflection.h"
#include "platform/ui/RectTransform.h"

namespace ct {

Routine ChangeRectTransform::RectMoove(Vector2 targetPos) {
    // The counter is a float on purpose: its rounding decides the step count.
    float counter = 0;
    while (counter < cycleDelay) {
        if (mooveObject) {
            Vector2 p = mooveObject->anchoredPosition;
            float d = Vector2::Distance(p, targetPos);
            // Testing d == 0 first avoids a division by zero, and a target within reach is set
            // exactly, so there is no overshoot. From (0, 0) to (3, 4) with speed 0.4, d is 5 and
            // the step lands on (0.24, 0.32).
            Vector2 next = (d == 0 || (speed >= 0 && d <= speed)) ? targetPos : p + (targetPos - p) / d * speed;
            mooveObject->SetAnchoredPosition(next);
        }
        co_await Seconds(waitSeconds);
        counter += cycleOffset;
    }
}

void ChangeRectTransform::OnRectChange(Vector2 target) { StartRoutine(RectMoove(target)); }

void ChangeRectTransform::Reflect(TypeBuilder<ChangeRectTransform>& t) {
    t.Field("cycleDelay", &ChangeRectTransform::cycleDelay)
        .Field("cycleOffset", &ChangeRectTransform::cycleOffset)
        .Field("waitSeconds", &ChangeRectTransform::waitSeconds)
        .Field("speed", &ChangeRectTransform::speed)
        .Field("mooveObject", &ChangeRectTransform::mooveObject)
        .Operation("OnRectChange", &ChangeRectTransform::OnRectChange);
}

} // namespace ct
