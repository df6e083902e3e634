/*
 * Gives an object a limited life: its start schedules a delayed call, and that call hands the
 * object to the scene for destruction.
 */
#include "presentation/EffectDeleter.h"

#include "platform/core/Reflection.h"
#include "platform/core/Scene.h"

namespace ct {

void EffectDeleter::OnStart() { Invoke(&EffectDeleter::DeleteEffect, delay); }

void EffectDeleter::DeleteEffect() { scene().Destroy(&gameObject()); }

void EffectDeleter::Reflect(TypeBuilder<EffectDeleter>& t) {
    t.Field("delay", &EffectDeleter::delay).Operation("DeleteEffect", &EffectDeleter::DeleteEffect);
}

} // namespace ct
