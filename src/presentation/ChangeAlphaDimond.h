#pragma once
// ChangeAlphaDimond: fades one canvas group on request. The level uses it for
// the diamond counter, the results panel, its buttons and the bonus pop-ups.
//
//   ShowDimond(true)   fade in and stay (alpha ends one step below cycleDelay)
//   ShowDimond(false)  a flash: fade in, then at once fade out again
//   OffDimond()        fade out from cycleDelay to 0
//
// Each call stops the fade that runs and starts from the fixed starting point
// (0 for a fade-in, cycleDelay for a fade-out), so the alpha may jump. The
// fade-out keeps the group at alpha 0 and hides nothing. Steps: alpha changes
// by cycleOffset every waitSeconds of scaled time (51 steps up and 56 down
// with the defaults).
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace ct {

template <class T> class TypeBuilder;
class CanvasGroup;

class ChangeAlphaDimond : public Behaviour {
public:
    /// Top of the fade.
    float cycleDelay = 1;
    /// Alpha change per step.
    float cycleOffset = 0.02f;
    /// Seconds between steps.
    float waitSeconds = 0.01f;
    /// The group whose alpha is animated.
    Ref<CanvasGroup> dimondCG;

    /// Fades in; with `isOnlyOn` false fades out again right after.
    void ShowDimond(bool isOnlyOn);
    /// Fades out.
    void OffDimond();

    /// The fade as a routine of this component; `isOnlyOn` matters only when `on`.
    Routine ChangeAlphfa(bool on, bool isOnlyOn);

    static void Reflect(TypeBuilder<ChangeAlphaDimond>& t);
};

} // namespace ct
