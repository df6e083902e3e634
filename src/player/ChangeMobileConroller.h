#pragma once
// ChangeMobileConroller: a draggable preview of one touch button in the
// settings panel, with which the player rearranges the in-level layout.
//
// While dragged it follows the pointer (screen pixels turned into canvas units
// by the canvas's scale factor), kept within -clampX..clampX sideways (and
// wholly inside the bar it sits in) and 75..350 up from its anchor; when the drag ends it snaps to whole units
// (toward zero), as the saved layout stores them. Saving the layout is the
// settings panel's job.
#include "platform/core/Behaviour.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"

namespace ct {

template <class T> class TypeBuilder;

class ChangeMobileConroller : public Behaviour, public IDragHandler, public IEndDragHandler {
public:
    /// The preview button it moves.
    Ref<RectTransform> button;
    /// Largest distance from the anchor sideways, canvas units.
    float clampX = 0;
    Ref<Canvas> mainCanvas;

    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

    static void Reflect(TypeBuilder<ChangeMobileConroller>& t);
};

} // namespace ct
