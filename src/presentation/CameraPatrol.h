#pragma once
// CameraPatrol: points the level's follow camera at the spawned character.
//
// On start it takes the transform of GM.activePlayer (the level manager
// spawns the character in its creation hook, which runs before any start
// hook) and makes it the follow target of `vcam`; a camera without a target
// jumps there at once. Without a spawned character it logs why and leaves
// the camera where it is. Only level scenes (which hold a GameManager) carry
// one: GM is never cleared, so elsewhere it would name a manager long gone.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace ct {

template <class T> class TypeBuilder;
class FollowCamera;
class Transform;

class CameraPatrol : public Behaviour {
public:
    /// The character's transform, taken on start.
    Ref<Transform> playerTransform;
    /// The level's follow camera.
    Ref<FollowCamera> vcam;

    void OnStart() override;

    static void Reflect(TypeBuilder<CameraPatrol>& t);
};

} // namespace ct
