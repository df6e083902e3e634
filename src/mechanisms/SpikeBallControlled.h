#pragma once
// SpikeBallControlled: turns toward one of two stored orientations at a set
// angular speed and stops exactly on it.
//
// Every physics step it turns along the shortest arc toward `target` while
// `directionPlus` is true and toward `deviation` while it is false, by at most
// `step` degrees per second (so `step` x 0.02 per step); a goal within that
// reach is taken exactly. Nothing here changes `directionPlus` by itself: scene
// data does, through SetDirectionPlus (the prefab's animator sends the ball along
// its track and back; a button's or a zone's event list could as well), else the
// ball turns once and stays.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace ct {

template <class T> class TypeBuilder;

class SpikeBallControlled : public Behaviour {
public:
    /// Angular speed, degrees per second.
    float step = 0;
    /// The orientation turned toward while directionPlus is false.
    Quaternion deviation;
    /// The orientation turned toward while directionPlus is true.
    Quaternion target;
    bool directionPlus = true;

    /// Chooses the goal from the next physics step on: true `target`, false `deviation`.
    void SetDirectionPlus(bool plus) { directionPlus = plus; }

    void OnPhysicsStep() override;

    static void Reflect(TypeBuilder<SpikeBallControlled>& t);
};

} // namespace ct
