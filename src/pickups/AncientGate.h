#pragma once
// AncientGate: a gate that shows one socket per ancient crystal the character
// carries and opens once it carries all three.
//
// On each trigger entry by the character ("Player") it reads n =
// GM.crystalAmount once:
//   n 1 or 2, gate not yet open: shows sockets 0 .. n-1 of crystalsOnGate.
//       It never hides one, so sockets lit on an earlier visit stay lit.
//   n exactly 3: hides every socket, sets `activated` and enables `anim`,
//       which plays the opening from its entry state. Later entries with 3
//       repeat this without any visible change (the animator is already on).
//   n 0 or above 3: nothing.
// Three is the number of crystals a level holds, whatever the length of
// crystalsOnGate; empty slots are skipped.
//
// Scene set-up: the sockets start hidden; `anim` starts disabled and its
// controller (assets/anim/crystalgate.json) plays closed -> opening -> open
// and switches the blocking collider off as the doors finish parting. The
// gate only enables the animator; clearing the way is the animation's job.
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"

namespace ct {

template <class T> class TypeBuilder;
class Collider2D;
class GameObject;

class AncientGate : public Behaviour {
public:
    /// The crystals needed to open any gate.
    static constexpr int kCrystalsToOpen = 3;

    /// The socket lamps drawn on the gate, in lighting order.
    std::vector<Ref<GameObject>> crystalsOnGate = std::vector<Ref<GameObject>>(3);
    /// The gate's animator; enabling it plays the opening.
    Ref<Animator> anim;
    /// True once the gate has opened; nothing clears it.
    bool activated = false;

    void OnTriggerEnter(Collider2D& other) override;

    static void Reflect(TypeBuilder<AncientGate>& t);

private:
    void ShowSockets(int count);
    void Open();
};

} // namespace ct
