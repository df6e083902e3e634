#pragma once
// SpikeBall: swings like a pendulum about the axis out of the screen, driven
// by the game clock: every physics step its rotation becomes
// sin(game time) x `deviation` degrees about z, replacing any other turn.
// All spike balls therefore swing in step, one period every 2 pi seconds of
// game time; the pause (time scale 0) holds them.
//
// Put the component on the pivot (where the chain is fastened): the chain and
// the ball are children that swing with it. The hurting collider is level data
// (a "Traps" or "dethzone" trigger on the ball).
#include "platform/core/Behaviour.h"

namespace ct {

template <class T> class TypeBuilder;

class SpikeBall : public Behaviour {
public:
    /// The swing angle last applied, degrees.
    float angle = 0;
    /// Swing amplitude, degrees.
    int deviation = 0;

    void OnPhysicsStep() override;

    static void Reflect(TypeBuilder<SpikeBall>& t);
};

} // namespace ct
