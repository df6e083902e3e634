#pragma once
// LevelPeaceMoove: moves the numbered pieces of a boss arena and shows their
// enemy groups. Driven by BossHP.ChangeLevelPeace and by the EndGate.
//
// MoovePeace(n): stops whatever this mover was doing (a piece still sliding
// stops where it is), shakes the camera (shakeEffectCamera is enabled, then
// shaken with its own magnitude and duration), waits waitAfterShake seconds,
// then slides piece n: every `delay` seconds each of its objects moves at most
// `speed` units toward its target, until `duration` seconds of ticks have run
// (with the defaults 101 ticks, 50.5 units at most; further objects stop short).
// Ticks and waits count scaled time.
//
// SpawnEnemy(n): shows enemy group n when its slot holds an object; an empty
// slot shows nothing.
//
// A piece number without a record moves nothing (the shake still runs), and an
// object without a target stays put: both are level data faults.
#include <vector>

#include "enemies/LevelPeaceInfo.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace ct {

template <class T> class TypeBuilder;
class ShakeEffect;

class LevelPeaceMoove : public Behaviour {
public:
    /// One record per piece; the index is the piece number.
    std::vector<LevelPeaceInfo> levelPeaceInfo;
    /// Greatest distance each object moves per tick (world units).
    float speed = 0.5f;
    /// Length of a move in seconds of ticks.
    float duration = 2;
    /// Seconds between ticks.
    float delay = 0.02f;
    /// Seconds from the start of the shake to the start of the move.
    float waitAfterShake = 1;
    Ref<ShakeEffect> shakeEffectCamera;
    /// The piece being moved.
    int peaceNumberToMoove = 0;
    /// One hidden enemy group per piece number; a slot may be empty.
    std::vector<Ref<GameObject>> enemys;

    /// Shake, then move piece `peaceNumber`, cancelling any sequence under way.
    void MoovePeace(int peaceNumber);
    /// Shows the enemy group of piece `spawnPeaceNumber`.
    void SpawnEnemy(int spawnPeaceNumber);

    /// The routines: the shake and its wait, then the move.
    Routine ShakeObjects();
    Routine MoovePeace();

    static void Reflect(TypeBuilder<LevelPeaceMoove>& t);
};

} // namespace ct
