#pragma once
// EventCheck: a diagnostic twin of MobileInput for finding out which events a
// control receives. It has the same movement operations (its MakeJump does not
// remember the press time, so a press in the air is not kept for the landing)
// and writes "<handler> called." to the log for every event it gets.
//
// The toolkit delivers the pointer events (down, up, click, enter, exit). It
// has no selection events yet; OnCancel, OnDeselect, OnMove, OnSelect,
// OnSubmit and OnUpdateSelected are operations for event lists and the console
// until it does.
#include "platform/core/Behaviour.h"
#include "platform/ui/PointerEvents.h"
#include "player/PlayerMoovement.h"

namespace ct {

template <class T> class TypeBuilder;

class EventCheck : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    /// Taken on start from the level manager's character.
    Ref<PlayerMoovement> pm;

    void MooveRight();
    void MooveLeft();
    void StopCharacter();
    void MakeJump();
    void StopJump();

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnCancel();
    void OnDeselect();
    void OnMove();
    void OnSelect();
    void OnSubmit();
    void OnUpdateSelected();

    void OnStart() override;

    static void Reflect(TypeBuilder<EventCheck>& t);
};

} // namespace ct
