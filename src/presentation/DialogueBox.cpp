/*
 * Sets the text of a speech box and fades its canvas group. FadeIn and FadeOut both start
 * FadeCanvasGroup, which eases from the current alpha, so a fade can begin halfway. Neither stops
 * a fade already running, and overlapping ones write the same alpha.
 */
#include "presentation/DialogueBox.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace ct {

void DialogueBox::ChangeText(const std::string& textToChange) {
    if (dialogueText) dialogueText->SetText(textToChange);
}

void DialogueBox::FadeIn(float duration) {
    if (dialogueCanvasGroup) StartRoutine(FadeCanvasGroup(dialogueCanvasGroup, duration, 1, true));
}

void DialogueBox::FadeOut(float duration) {
    StartRoutine(FadeCanvasGroup(dialogueCanvasGroup, duration, 0, true));
}

Routine DialogueBox::FadeCanvasGroup(Ref<CanvasGroup> target, float duration, float alphaOfTarget, bool unsclaed) {
    if (!target) co_return;
    const float start = target->alpha;
    float t = 0;
    while (t < 1) {
        // Checked again on every pass because the group may have been destroyed while the routine
        // waited for the next frame.
        if (!target) co_return;
        float s = std::clamp(t, 0.f, 1.f);
        // At t = 0.25 this gives 0.1875 - 0.03125 = 0.15625, so a fade from 0 to 1 starts gently.
        s = 3 * s * s - 2 * s * s * s;
        target->alpha = s * alphaOfTarget + (1 - s) * start;
        const Time& time = engine().time();
        // A duration of 0 makes t infinite or not a number; either fails t < 1, so the fade ends
        // after one frame.
        t += (unsclaed ? time.UnscaledDeltaTime() : time.DeltaTime()) / duration;
        co_await NextFrame();
    }
    if (target) target->alpha = alphaOfTarget;
}

void DialogueBox::Reflect(TypeBuilder<DialogueBox>& t) {
    t.Field("dialogueCanvasGroup", &DialogueBox::dialogueCanvasGroup)
        .Field("dialogueText", &DialogueBox::dialogueText)
        .Operation("ChangeText", &DialogueBox::ChangeText)
        .Operation("FadeIn", &DialogueBox::FadeIn)
        .Operation("FadeOut", &DialogueBox::FadeOut);
}

} // namespace ct
