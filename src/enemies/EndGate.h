#pragma once
// EndGate: a gate that, touched by the character ("Player", a collision, not a
// trigger), raises its animator's "activate" and starts piece 0 of its
// level-piece mover (LPM.MoovePeace(0)) and shows that piece's enemy group
// (LPM.SpawnEnemy(0)). Every new touch repeats all three: a piece still
// moving starts its shake and move again from where it got to.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace ct {

template <class T> class TypeBuilder;
class Animator;
class LevelPeaceMoove;

class EndGate : public Behaviour {
public:
    Ref<Animator> anim;
    Ref<LevelPeaceMoove> LPM;

    void OnCollisionEnter(const Collision2D& collision) override;

    static void Reflect(TypeBuilder<EndGate>& t);
};

} // namespace ct
