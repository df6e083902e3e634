#pragma once
// EffectDeleter: removes its own object `delay` seconds (scaled game time)
// after its start. Every spawned effect (puffs, bursts, pickup sparkles)
// carries one, so spent effects leave the scene instead of piling up hidden.
// With `delay` 0 the object goes one frame after its start.
#include "platform/core/Behaviour.h"

namespace ct {

template <class T> class TypeBuilder;

class EffectDeleter : public Behaviour {
public:
    float delay = 0;

    void OnStart() override;
    /// Destroys the component's own object (the target of its delayed call).
    void DeleteEffect();

    static void Reflect(TypeBuilder<EffectDeleter>& t);
};

} // namespace ct
