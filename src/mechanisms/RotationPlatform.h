#pragma once
// RotationPlatform: spins about the axis out of the screen by `rotationSpeed`
// degrees every physics step (the sign gives the direction; the rate is per
// step, not scaled by its length: 2 is 100 degrees a second).
//
// Keep it off the "Ground" tag: the character rides "Ground" by becoming its
// child, and a spinning parent would spin the character too.
#include "platform/core/Behaviour.h"

namespace ct {

template <class T> class TypeBuilder;

class RotationPlatform : public Behaviour {
public:
    float rotationSpeed = 0;

    void OnPhysicsStep() override;

    static void Reflect(TypeBuilder<RotationPlatform>& t);
};

} // namespace ct
