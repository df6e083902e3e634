#pragma once
// DialogueBox: the speech box a DialogueZone spawns (a world-space canvas with
// a bubble and a label). It sets its text and fades its canvas group.
//
// FadeCanvasGroup is the fade routine: from the group's alpha now to
// alphaOfTarget along a smooth step (3s² - 2s³), one value per frame. The
// first frame still shows the starting alpha; the last sets the target
// exactly. With `unsclaed` it counts real time, so a fade runs on through the
// pause (every dialogue fade does). A group destroyed mid-fade ends it.
//
// The template's canvas group is expected to start at alpha 0. Without one the
// text shows at once: FadeIn does nothing and a fade-out ends at once.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace ct {

template <class T> class TypeBuilder;
class CanvasGroup;
class Text;

class DialogueBox : public Behaviour {
public:
    Ref<CanvasGroup> dialogueCanvasGroup;
    Ref<Text> dialogueText;

    void ChangeText(const std::string& textToChange);
    /// Fades the box in over `duration` seconds of real time.
    void FadeIn(float duration);
    /// Fades the box out over `duration` seconds of real time.
    void FadeOut(float duration);

    /// The fade routine; the caller starts it on the box's component.
    Routine FadeCanvasGroup(Ref<CanvasGroup> target, float duration, float alphaOfTarget, bool unsclaed);

    static void Reflect(TypeBuilder<DialogueBox>& t);
};

} // namespace ct
