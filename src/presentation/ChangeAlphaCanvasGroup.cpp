/*
 * Runs an interface fade from the player's entry to and exit from a trigger. Both handlers ignore
 * other objects, stop the fade in progress and start ChangeAlphfa in the matching direction, so
 * one routine at a time writes the alpha. The object is shown before a fade-in and hidden only
 * when a fade-out runs to its end.
 */
#include "presentation/ChangeAlphaCanvasGroup.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider2D.h"
#include "platform/ui/CanvasGroup.h"

namespace ct {

void ChangeAlphaCanvasGroup::OnTriggerEnter(Collider2D& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (canvas) canvas->SetActive(true);
    // Also cancels a fade-out still running, which would otherwise hide the canvas under the new
    // fade-in.
    StopAllRoutines();
    StartRoutine(ChangeAlphfa(true));
}

void ChangeAlphaCanvasGroup::OnTriggerExit(Collider2D& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    StopAllRoutines();
    StartRoutine(ChangeAlphfa(false));
}

Routine ChangeAlphaCanvasGroup::ChangeAlphfa(bool on) {
    // The counter is a float on purpose: its rounding decides the last step.
    if (on) {
        float counter = 0;
        while (counter < cycleDelay) {
            if (CG) CG->alpha = counter;
            co_await Seconds(waitSeconds);
            counter += cycleOffset;
        }
    } else {
        float counter = cycleDelay;
        // Running on to -0.1 holds alpha at 0 for about five more steps with the defaults before
        // the canvas is hidden.
        while (counter >= -0.1f) {
            if (CG) CG->alpha = counter < 0 ? 0.f : counter;
            co_await Seconds(waitSeconds);
            counter -= cycleOffset;
        }
        if (canvas) canvas->SetActive(false);
    }
}

void ChangeAlphaCanvasGroup::Reflect(TypeBuilder<ChangeAlphaCanvasGroup>& t) {
    t.Field("canvas", &ChangeAlphaCanvasGroup::canvas)
        .Field("cycleDelay", &ChangeAlphaCanvasGroup::cycleDelay)
        .Field("cycleOffset", &ChangeAlphaCanvasGroup::cycleOffset)
        .Field("waitSeconds", &ChangeAlphaCanvasGroup::waitSeconds)
        .Field("CG", &ChangeAlphaCanvasGroup::CG);
}

} // namespace ct
