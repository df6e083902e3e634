#pragma once
// ChangeAlphaCanvasGroup: a trigger zone of the level that fades an interface
// group in while the player stands in it, and out (then hides it) when the
// player leaves. Sits on the zone's object, beside its trigger collider.
//
// Fade-in: alpha 0, then +cycleOffset every waitSeconds while below
// cycleDelay, so it stops one step short of the top (0.48 with the defaults).
// Fade-out: from cycleDelay down by cycleOffset (never below 0) until the
// counter passes -0.1, then `canvas` is hidden. Every enter and exit restarts
// from those fixed starting points, whatever the alpha was. Scaled time: a
// pause halts the fade.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace ct {

template <class T> class TypeBuilder;
class CanvasGroup;

class ChangeAlphaCanvasGroup : public Behaviour {
public:
    /// Shown on enter, hidden when a fade-out ends.
    Ref<GameObject> canvas;
    /// Top of the fade.
    float cycleDelay = 0.5f;
    /// Alpha change per step.
    float cycleOffset = 0.02f;
    /// Seconds between steps.
    float waitSeconds = 0.01f;
    /// The group whose alpha is animated.
    Ref<CanvasGroup> CG;

    void OnTriggerEnter(Collider2D& other) override;
    void OnTriggerExit(Collider2D& other) override;

    /// The fade as a routine of this component: `on` true fades in, false out.
    Routine ChangeAlphfa(bool on);

    static void Reflect(TypeBuilder<ChangeAlphaCanvasGroup>& t);
};

} // namespace ct
