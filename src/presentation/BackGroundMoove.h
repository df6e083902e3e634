#pragma once
// BackGroundMoove: a background tile that drifts slowly along its own vertical
// axis, keeps up with the camera sideways by jumping, lays a copy of itself
// above when the camera climbs, and removes itself once the camera has left it
// far below.
//
// Every physics step, with C the main camera's position and B the tile's:
//   1. sideways: when C.x is more than lengthX / divider from B.x, the tile
//      jumps to (C.x, B.y);
//   2. up: the first time C.y is more than lengthY / divider above B.y, it
//      spawns `bg` at (B.x, B.y + lengthY - 0.025 x |parEff|), once in its life;
//   3. removal: when C.y - lengthY > B.y + deltaSpawner it destroys its object;
//   4. drift: it moves by parEff x the step length along its own y axis.
// lengthX and lengthY are the size of its own sprite, read on start.
//
// Units: world units; parEff is units per second of game time.
// Traps: it needs a sprite of its own and a main camera. Tiles never lay
// neighbours below or to the side, so a tile must be tall enough (more than
// the view's height plus lengthY / divider) that the camera never sees past
// its top before the copy above is laid, and a level's first tile should sit
// at the lowest the camera goes.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"

namespace ct {

template <class T> class TypeBuilder;

class BackGroundMoove : public Behaviour {
public:
    /// Extra distance, beyond one tile height, the camera climbs above the tile before it goes.
    float deltaSpawner = 0;
    /// Size of the tile's sprite, world units, measured on start.
    float lengthX = 0;
    float lengthY = 0;
    /// The tile reacts once the camera is more than 1/divider of its size away.
    int divider = 4;
    /// The main camera's transform, taken on start.
    Ref<Transform> camer;
    /// Drift speed along its own y axis, units per second; also sets the new tile's overlap.
    float parEff = 0;
    /// The tile to lay above this one.
    Template bg;
    /// Its own transform, taken on start.
    Ref<Transform> bgTransform;
    /// True once this tile has laid its upper neighbour.
    bool mooveY = false;

    void OnStart() override;
    void OnPhysicsStep() override;

    static void Reflect(TypeBuilder<BackGroundMoove>& t);
};

} // namespace ct
