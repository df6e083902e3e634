/*
 * Scans the frame's input events for presses and switches the CanvasGroup's alpha and raycasts
 * through Show, with shown_ remembering the current state.
 */
#include "platform/ui/ShowOnPointer.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/InputService.h"

namespace ct {

void ShowOnPointer::Show(bool show) {
    shown_ = show;
    if (CanvasGroup* group = GetComponent<CanvasGroup>()) {
        group->alpha = show ? 1.f : 0.f;
        group->blocksRaycasts = show;
    }
}

void ShowOnPointer::OnFrame() {
    const InputService* input = engine().Service<InputService>();
    if (!input) return;
    // The last press of the frame decides.
    for (const InputEvent& e : input->events()) {
        // Show runs only on a change of shown_, so repeated presses do not overwrite the group's
        // alpha.
        if (e.kind == InputEvent::Kind::KeyDown && shown_) Show(false);
        else if (e.kind == InputEvent::Kind::PointerDown && !shown_) Show(true);
    }
}

void ShowOnPointer::Reflect(TypeBuilder<ShowOnPointer>&) {}

} // namespace ct
