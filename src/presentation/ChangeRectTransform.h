#pragma once
// ChangeRectTransform: slides an interface rectangle towards a target
// anchored position, at most `speed` canvas units per step, one step every
// waitSeconds of scaled time.
//
// The slide lasts a fixed number of steps, not until it arrives: its counter
// grows by cycleOffset per step while below cycleDelay (51 steps with the
// defaults, at most 51 x 0.4 = 20.4 units). It keeps setting the target once
// there and stops short of a target that is too far. Starting a slide does not
// stop one that runs: both then step the same rectangle, each towards its own
// target, until each runs out.
//
// Callers start it as a routine of this component:
//   crt->StartRoutine(crt->RectMoove({0, -120}));
// Interface events use OnRectChange, which does the same.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace ct {

template <class T> class TypeBuilder;
class RectTransform;

class ChangeRectTransform : public Behaviour {
public:
    /// A slide runs while its counter is below this.
    float cycleDelay = 1;
    /// Counter increase per step.
    float cycleOffset = 0.02f;
    /// Seconds between steps.
    float waitSeconds = 0.01f;
    /// Largest distance moved per step, canvas units of the anchored position.
    float speed = 0.4f;
    /// The rectangle that slides.
    Ref<RectTransform> mooveObject;

    /// The slide routine (see above).
    Routine RectMoove(Vector2 targetPos);
    /// Starts RectMoove(target) as a routine of this component.
    void OnRectChange(Vector2 target);

    static void Reflect(TypeBuilder<ChangeRectTransform>& t);
};

} // namespace ct
