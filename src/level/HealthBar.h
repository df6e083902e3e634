#pragma once
// HealthBar: a slider that shows hit points, its fill tinted from a gradient.
// The level's interface holds one for the character (reached through
// CanvasObject::CO); a boss fight shows its boss's hit points on another.
//
//   SetMaxHealth(n)  the slider's maximum and value both become n; the fill
//                    takes the gradient's colour at 1 (full).
//   SetHealth(n)     the slider's value becomes n; the fill takes the colour
//                    at the slider's normalised value (value / maximum).
//
// All three fields are scene data. The slider's minimum is expected to stay
// 0: the colour follows the normalised value, which counts from the minimum.
// A missing slider or fill leaves that part alone.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/ui/Gradient.h"

namespace ct {

template <class T> class TypeBuilder;
class Image;
class Slider;

class HealthBar : public Behaviour {
public:
    Ref<Slider> slider;
    /// Fill colour over 0 (empty) .. 1 (full).
    Gradient gradient;
    /// The image of the slider's filled part.
    Ref<Image> fill;

    void SetMaxHealth(int health);
    void SetHealth(int health);

    static void Reflect(TypeBuilder<HealthBar>& t);
};

} // namespace ct
