/*
 * Fills a type registry with the presentation components, pairing each class with a name and the
 * name \"Behaviour\". The caller passes in the registry, and nothing here keeps it or any other
 * state.
 */
#include "presentation/Components.h"

#include "platform/core/Reflection.h"
#include "presentation/BackGroundMoove.h"
#include "presentation/CameraPatrol.h"
#include "presentation/ChangeAlphaCanvasGroup.h"
#include "presentation/ChangeAlphaDimond.h"
#include "presentation/ChangeImager.h"
#include "presentation/ChangeRectTransform.h"
#include "presentation/DialogueBox.h"
#include "presentation/DialogueZone.h"
#include "presentation/DialogueZoneToPlayer.h"
#include "presentation/EffectDeleter.h"
#include "presentation/SafeArea.h"
#include "presentation/ShakeEffect.h"
#include "presentation/SoundCue.h"

namespace ct {

// A new component needs both its include above and a line here, since nothing else in this
// function finds it. The name is a plain string, separate from the template argument: renaming a
// class does not change it, so the two have to be kept in step by hand.
void RegisterPresentationComponents(TypeRegistry& types) {
    types.Register<BackGroundMoove>("BackGroundMoove", "Behaviour");
    types.Register<CameraPatrol>("CameraPatrol", "Behaviour");
    types.Register<ChangeAlphaCanvasGroup>("ChangeAlphaCanvasGroup", "Behaviour");
    types.Register<ChangeAlphaDimond>("ChangeAlphaDimond", "Behaviour");
    types.Register<ChangeImager>("ChangeImager", "Behaviour");
    types.Register<ChangeRectTransform>("ChangeRectTransform", "Behaviour");
    types.Register<DialogueBox>("DialogueBox", "Behaviour");
    types.Register<DialogueZone>("DialogueZone", "Behaviour");
    types.Register<DialogueZoneToPlayer>("DialogueZoneToPlayer", "Behaviour");
    types.Register<EffectDeleter>("EffectDeleter", "Behaviour");
    types.Register<SafeArea>("SafeArea", "Behaviour");
    types.Register<ShakeEffect>("ShakeEffect", "Behaviour");
    types.Register<SoundCue>("SoundCue", "Behaviour");
}

} // namespace ct
