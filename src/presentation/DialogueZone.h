#pragma once
// DialogueZone: a trigger zone of the level holding lines of dialogue. When
// the character ("Player") first enters it, it spawns dialoguePrefarb (an
// object with a DialogueBox) as its own child, at its own position, and shows
// the lines one after another:
//
//   each line: text set, fade in over fadeDuration; the fade-out (over
//   transitionDuration) starts messageDuration - transitionDuration after the
//   line began, so it ends as the next line replaces the text.
//
// After the last line the box is destroyed and the zone goes back to where it
// started (activeMoreThanOnce) or is destroyed. Either way it speaks once per
// level: isAcitveDialogue is never cleared. The waits count scaled time, so a
// pause holds the line on screen; the fades themselves run in real time and
// finish. Lines show in the level's language (see DialogueElement.h).
//
// Needs a trigger collider on its own object; the template's canvas group
// should start at alpha 0.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "presentation/DialogueElement.h"

namespace ct {

template <class T> class TypeBuilder;
class DialogueBox;

class DialogueZone : public Behaviour {
public:
    std::vector<DialogueElement> Dialogue;
    /// Seconds from the start of one line to the next.
    float messageDuration = 3;
    /// After the last line: true puts the zone back at startPos, false destroys it.
    bool activeMoreThanOnce = true;
    /// Seconds of each line's fade-in.
    float fadeDuration = 0.2f;
    /// Seconds of each line's fade-out, ending with the line's time.
    float transitionDuration = 0.2f;
    /// The speech box template.
    Template dialoguePrefarb;
    /// True once the lines have started; never cleared.
    bool isAcitveDialogue = false;
    /// The spawned speech box and its DialogueBox.
    Ref<GameObject> gO;
    Ref<DialogueBox> DB;
    /// Where the zone stood on start.
    Vector2 startPos;

    void OnStart() override;
    void OnTriggerEnter(Collider2D& other) override;

    /// Spawns the speech box and starts the lines.
    void GenerateDialogue();
    /// The line routine.
    Routine ChangeMessage();
    /// Fades the current line out (the routine's delayed call).
    void FadeOutMessage();

    static void Reflect(TypeBuilder<DialogueZone>& t);

private:
    /// The line in the level's language.
    const std::string& LineText(const DialogueElement& element) const;
};

} // namespace ct
