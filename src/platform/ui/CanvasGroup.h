#pragma once
// CanvasGroup: settings for a whole subtree of the interface.
//
// alpha multiplies the alpha of every graphic below (nested groups multiply
// again, so 0.5 inside 0.5 draws at 0.25); interactable false makes every
// button and slider below ignore input and show its disabled tint;
// blocksRaycasts false lets the pointer pass through everything below (a faded
// panel that should not catch taps). ignoreParentGroups makes this group the
// last one that counts. A group with alpha 0 still catches the pointer unless
// blocksRaycasts is false. A disabled group counts as absent.
#include "platform/core/Behaviour.h"

namespace ct {

template <class T> class TypeBuilder;

class CanvasGroup : public Behaviour {
public:
    /// 0..1 (values outside are clamped when used).
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    /// The combined settings of the groups on `object` and above it.
    static float AlphaOf(const GameObject& object);
    static bool InteractableAt(const GameObject& object);
    static bool BlocksRaycastsAt(const GameObject& object);

    static void Reflect(TypeBuilder<CanvasGroup>& t);
};

} // namespace ct
