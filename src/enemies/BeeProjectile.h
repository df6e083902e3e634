#pragma once
// BeeProjectile: the bee's drop. It moves `speed` units per second along its
// own y axis (negative: down). On the character it bursts at once (the
// character's PlayerHealth takes `damage`); on something tagged "Ground" it
// stops and lies there destroyTime seconds before it bursts. It has no lifetime
// until it lands. Lying on the ground (component off) it hurts no one.
#include "platform/core/Behaviour.h"
#include "platform/core/Template.h"

namespace ct {

template <class T> class TypeBuilder;

class BeeProjectile : public Behaviour {
public:
    int damage = 1;
    float speed = 0;
    float destroyTime = 5;
    Template effect;

    void OnPhysicsStep() override;
    void OnCollisionEnter(const Collision2D& collision) override;
    void Delete();

    static void Reflect(TypeBuilder<BeeProjectile>& t);
};

} // namespace ct
