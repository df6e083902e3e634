#pragma once
// DialogueZoneToPlayer: once the character ("Player") has entered its
// trigger, the object follows the point `distance` from the character, moving
// at most `speed` world units per physics step (not scaled by the step). It
// never stops following. On a DialogueZone's object it carries the zone and
// its speech box along with the character, and pulls the zone away again
// right after the zone has been put back at its start.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace ct {

template <class T> class TypeBuilder;

class DialogueZoneToPlayer : public Behaviour {
public:
    /// Greatest distance moved per physics step.
    float speed = 2;
    /// Offset from the character's position to the point followed.
    Vector2 distance;
    /// The character, taken when it enters the trigger.
    Ref<Transform> player;
    /// Following switched on; never cleared.
    bool trig = false;

    void OnTriggerEnter(Collider2D& other) override;
    void OnPhysicsStep() override;

    static void Reflect(TypeBuilder<DialogueZoneToPlayer>& t);
};

} // namespace ct
