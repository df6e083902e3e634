/*
 * Pushes hit points into a slider and recolours its fill, with each of the two parts optional in
 * the scene.
 */
#include "level/HealthBar.h"

#include "platform/core/Reflection.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace ct {

void HealthBar::SetMaxHealth(int health) {
    if (slider) {
        slider->maxValue = float(health);
        slider->SetValue(float(health));
    }
    if (fill) fill->color = gradient.Evaluate(1);
}

void HealthBar::SetHealth(int health) {
    if (!slider) return;
    slider->SetValue(float(health));
    // Read only after the value is set, so the tint matches the new hit points: 1 of 3 samples the
    // gradient at about 0.33.
    if (fill) fill->color = gradient.Evaluate(slider->normalizedValue());
}

void HealthBar::Reflect(TypeBuilder<HealthBar>& t) {
    t.Field("slider", &HealthBar::slider)
        .Field("gradient", &HealthBar::gradient)
        .Field("fill", &HealthBar::fill)
        .Operation("SetMaxHealth", &HealthBar::SetMaxHealth)
        .Operation("SetHealth", &HealthBar::SetHealth);
}

} // namespace ct
