/*
 * Plays a list of dialogue lines in a spawned box when the player enters a trigger. OnTriggerEnter
 * calls GenerateDialogue, which spawns the box, keeps it in gO and DB and starts ChangeMessage.
 * That routine sets each line's text, fades it in, schedules FadeOutMessage and waits; after the
 * last line it destroys the box and either moves the zone back to its starting place or destroys
 * it.
 */
#include "presentation/DialogueZone.h"

#include "level/GameManager.h"
#include "platform/core/Codec.h"
#include "platform/core/Reflection.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider2D.h"
#include "platform/ui/Text.h"
#include "presentation/DialogueBox.h"

namespace ct {

// A negative id, one past the list or an empty slot all give DialogueLine. The result refers into
// this element, so it must not outlive it.
const std::string& DialogueElement::LineFor(int languageId) const {
    if (languageId >= 0 && size_t(languageId) < localizeFrazes.size() && !localizeFrazes[size_t(languageId)].empty())
        return localizeFrazes[size_t(languageId)];
    return DialogueLine;
}

void DialogueElement::Reflect(StructBuilder<DialogueElement>& b) {
    b.Field("DialogueLine", &DialogueElement::DialogueLine).Field("localizeFrazes", &DialogueElement::localizeFrazes);
}

void DialogueZone::OnStart() { startPos = transform().position().xy(); }

void DialogueZone::OnTriggerEnter(Collider2D& other) {
    if (!other.gameObject().CompareTag("Player") || isAcitveDialogue) return;
    GenerateDialogue();
    // Makes later entries return early, so a player stepping out and back in does not spawn a
    // second box over the first.
    isAcitveDialogue = true;
}

void DialogueZone::GenerateDialogue() {
    GameObject* box = scene().Spawn(dialoguePrefarb, transform().position());
    gO = box;
    if (!box) return;
    box->transform().SetParent(&transform());
    // Set again after parenting, so the box sits on the zone however the change of parent affected
    // its position.
    box->transform().SetPosition(transform().position());
    DB = box->GetComponent<DialogueBox>();
    StartRoutine(ChangeMessage());
}

const std::string& DialogueZone::LineText(const DialogueElement& element) const {
    // The scene's own manager, not GM: GM outlives its scene, and a zone may
    // stand in a scene without a level manager.
    const GameManager* gm = scene().FindComponent<GameManager>();
    // Without a level manager the phrase for language 0 is used.
    return element.LineFor(gm ? gm->languageId : 0);
}

Routine DialogueZone::ChangeMessage() {
    for (size_t i = 0; i < Dialogue.size(); ++i) {
        if (DB && DB->dialogueText) DB->dialogueText->SetText(LineText(Dialogue[i]));
        if (DB) DB->FadeIn(fadeDuration);
        // Timed so the fade-out ends as the next line begins: with messageDuration 5 and
        // transitionDuration 1, it starts 4 seconds in and takes 1. transitionDuration should
        // therefore not exceed messageDuration.
        Invoke(&DialogueZone::FadeOutMessage, messageDuration - transitionDuration);
        co_await Seconds(messageDuration);
    }
    // An empty Dialogue skips the loop and comes straight here, so the box goes at once.
    if (gO) scene().Destroy(gO.get());
    if (activeMoreThanOnce) transform().SetPosition(Vector3(startPos));
    else scene().Destroy(&gameObject());
    StopAllRoutines();
}

void DialogueZone::FadeOutMessage() {
    // Started on the box's component, not the zone's, so the zone's own StopAllRoutines does not
    // cut it.
    if (DB) DB->StartRoutine(DB->FadeCanvasGroup(DB->dialogueCanvasGroup, transitionDuration, 0, true));
}

void DialogueZone::Reflect(TypeBuilder<DialogueZone>& t) {
    t.Field("Dialogue", &DialogueZone::Dialogue)
        .Field("messageDuration", &DialogueZone::messageDuration)
        .Field("activeMoreThanOnce", &DialogueZone::activeMoreThanOnce)
        .Field("fadeDuration", &DialogueZone::fadeDuration)
        .Field("transitionDuration", &DialogueZone::transitionDuration)
        .Field("dialoguePrefarb", &DialogueZone::dialoguePrefarb)
        .Field("isAcitveDialogue", &DialogueZone::isAcitveDialogue)
        .Field("gO", &DialogueZone::gO)
        .Field("DB", &DialogueZone::DB)
        .Field("startPos", &DialogueZone::startPos)
        .Operation("GenerateDialogue", &DialogueZone::GenerateDialogue)
        .Operation("FadeOutMessage", &DialogueZone::FadeOutMessage);
}

} // namespace ct
