#include "presentation/ChangeAlphaDimond.h"

#include "platform/core/Reflection.h"
#include "platform/ui/CanvasGroup.h"

namespace ct {

void ChangeAlphaDimond::ShowDimond(bool isOnlyOn) {
    StopAllRoutines();
    StartRoutine(ChangeAlphfa(true, isOnlyOn));
}

void ChangeAlphaDimond::OffDimond() {
    StopAllRoutines();
    StartRoutine(ChangeAlphfa(false, true));
}

Routine ChangeAlphaDimond::ChangeAlphfa(bool on, bool isOnlyOn) {
    // The counter is a float on purpose: its rounding decides the last step.
    if (on) {
        float counter = 0;
        while (counter < cycleDelay) {
            if (dimondCG) dimondCG->alpha = counter;
            co_await Seconds(waitSeconds);
            counter += cycleOffset;
        }
        // The flash turns round at the top; this routine has ended its loop, so
        // nothing needs stopping.
        if (!isOnlyOn) StartRoutine(ChangeAlphfa(false, true));
    } else {
        float counter = cycleDelay;
        while (counter >= -0.1f) {
            if (dimondCG) dimondCG->alpha = counter < 0 ? 0.f : counter;
            co_await Seconds(waitSeconds);
            counter -= cycleOffset;
        }
    }
}

void ChangeAlphaDimond::Reflect(TypeBuilder<ChangeAlphaDimond>& t) {
    t.Field("cycleDelay", &ChangeAlphaDimond::cycleDelay)
        .Field("cycleOffset", &ChangeAlphaDimond::cycleOffset)
        .Field("waitSeconds", &ChangeAlphaDimond::waitSeconds)
        .Field("dimondCG", &ChangeAlphaDimond::dimondCG)
        .Operation("ShowDimond", &ChangeAlphaDimond::ShowDimond)
        .Operation("OffDimond", &ChangeAlphaDimond::OffDimond);
}

} // namespace ct
