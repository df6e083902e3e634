/*
 * Ties the global CO pointer to the canvas component's lifetime.
 */
#include "level/CanvasObject.h"

#include "level/HealthBar.h"
#include "platform/core/Reflection.h"

namespace ct {

CanvasObject* CanvasObject::CO = nullptr;

CanvasObject::~CanvasObject() {
    // A newer instance may already have taken CO, and its pointer must survive this destructor.
    if (CO == this) CO = nullptr;
}

void CanvasObject::OnCreate() { CO = this; }

void CanvasObject::Reflect(TypeBuilder<CanvasObject>& t) {
    t.Field("healthBar", &CanvasObject::healthBar).Field("transitionON", &CanvasObject::transitionON);
}

} // namespace ct
