#pragma once
// SpawnerPerformance: an activation zone on the border between two stretches
// of a long level. Each time the character passes it, it hides one set of
// objects and shows the other; the next passage swaps them back. A hidden
// object gets no hooks and has no colliders or sprites, so the stretches the
// character is not in cost nothing per frame.
//
// A passage is a trigger enter by a collider whose object is tagged "Player".
// Forward (isHidePreveousPeace true, the start): hides `hiddenObjects`, shows
// `showingObjects`, shows `firstCollider` and hides `secondCollider`. Backward
// does the reverse. The showing set is applied second, so an object listed in
// both ends shown after a forward passage and hidden after a backward one.
//
// Level design: the zone's triggers are usually the two collider objects, on
// children of the zone's kinematic body so that they report here: the one the
// character meets going forward starts shown (secondCollider), the one it
// meets coming back starts hidden (firstCollider). Keep a gap wider than the
// character between them, or showing one under the character passes it again.
#include <vector>

#include "mechanisms/PerformanceElement.h"
#include "platform/core/Behaviour.h"

namespace ct {

template <class T> class TypeBuilder;

class SpawnerPerformance : public Behaviour {
public:
    Ref<GameObject> firstCollider;
    Ref<GameObject> secondCollider;
    /// The set hidden on the first passage (the stretch behind).
    PerformanceElement hiddenObjects;
    /// The set shown on the first passage (the stretch ahead).
    PerformanceElement showingObjects;
    /// True when the next passage is a forward one. Flips on every passage.
    bool isHidePreveousPeace = true;

    void OnTriggerEnter(Collider2D& other) override;

    /// One passage applied to both sets.
    void HideShowObjectHelper(bool isShow);
    /// Shows (isShow) or hides every filled entry of `objects`, in order.
    void HideShowObjects(bool isShow, const std::vector<Ref<GameObject>>& objects);

    static void Reflect(TypeBuilder<SpawnerPerformance>& t);
};

} // namespace ct
