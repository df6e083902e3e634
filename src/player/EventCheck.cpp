/*
 * Offers movement commands and event logging side by side. The movement commands write straight
 * into the PlayerMoovement found on start, whose next physics step turns horizontalMoove into
 * velocity, so a command holds until another replaces it. Without a character they do nothing,
 * while the event handlers log regardless and never touch movement.
 */
#include "player/EventCheck.h"

#include "level/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"

namespace ct {

void EventCheck::Reflect(TypeBuilder<EventCheck>& t) {
    t.Field("pm", &EventCheck::pm)
        .Operation("MooveRight", &EventCheck::MooveRight)
        .Operation("MooveLeft", &EventCheck::MooveLeft)
        .Operation("StopCharacter", &EventCheck::StopCharacter)
        .Operation("MakeJump", &EventCheck::MakeJump)
        .Operation("StopJump", &EventCheck::StopJump)
        .Operation("OnCancel", &EventCheck::OnCancel)
        .Operation("OnDeselect", &EventCheck::OnDeselect)
        .Operation("OnMove", &EventCheck::OnMove)
        .Operation("OnSelect", &EventCheck::OnSelect)
        .Operation("OnSubmit", &EventCheck::OnSubmit)
        .Operation("OnUpdateSelected", &EventCheck::OnUpdateSelected);
}

void EventCheck::OnStart() {
    // With no manager or no active character yet, pm keeps whatever was assigned through its
    // field; nothing looks again later.
    if (GameManager* gm = GameManager::GM)
        if (GameObject* player = gm->activePlayer) pm = player->GetComponent<PlayerMoovement>();
}

void EventCheck::MooveRight() {
    if (!pm) return;
    // FlipCharacter toggles, so it may run only when the facing is wrong; an unconditional call
    // would turn the character away on a repeated press.
    if (!pm->isRight) pm->FlipCharacter();
    pm->horizontalMoove = pm->runSpeed;
}

void EventCheck::MooveLeft() {
    if (!pm) return;
    if (pm->isRight) pm->FlipCharacter();
    pm->horizontalMoove = -pm->runSpeed;
}

void EventCheck::StopCharacter() {
    if (pm) pm->horizontalMoove = 0;
}

void EventCheck::MakeJump() {
    if (pm) pm->MakeJump();
}

void EventCheck::StopJump() {
    // A later physics step sets the flag again if the character is on the ground and rising faster
    // than 10.
    if (pm) pm->isJump = false;
}

void EventCheck::OnPointerDown(PointerEventData&) { Log::Info("OnPointerDown called."); }
void EventCheck::OnPointerUp(PointerEventData&) { Log::Info("OnPointerUp called."); }
void EventCheck::OnPointerClick(PointerEventData&) { Log::Info("OnPointerClick called."); }
void EventCheck::OnPointerEnter(PointerEventData&) { Log::Info("OnPointerEnter called."); }
void EventCheck::OnPointerExit(PointerEventData&) { Log::Info("OnPointerExit called."); }
void EventCheck::OnCancel() { Log::Info("OnCancel called."); }
void EventCheck::OnDeselect() { Log::Info("OnDeselect called."); }
void EventCheck::OnMove() { Log::Info("OnMove called."); }
void EventCheck::OnSelect() { Log::Info("OnSelect called."); }
void EventCheck::OnSubmit() { Log::Info("OnSubmit called."); }
void EventCheck::OnUpdateSelected() { Log::Info("OnUpdateSelected called."); }

} // namespace ct
