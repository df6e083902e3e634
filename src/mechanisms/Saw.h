#pragma once
// Saw: travels back and forth along a list of points, one fixed distance per
// physics step. The base of LevitatingPlatform, which moves the same way.
//
// From wherever it stands it first goes to point `targetNumber` (0 at start),
// then ping-pongs: with 4 points it visits 0, 1, 2, 3, 2, 1, 0, 1, ... A point
// counts as reached once the saw is closer than `changeTarget` (x and y only).
//
// Units: `speed` is world units per physics step, not per second, and is not
// scaled by the step length. Only x and y move; z is set to 0.
//
// Traps: a path needs at least 2 points. With fewer the saw goes to the one
// point it has and stays there (the step would otherwise run past the end of
// the list); an empty entry holds the saw where it is until it is filled.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace ct {

template <class T> class TypeBuilder;
class Transform;

class Saw : public Behaviour {
public:
    /// The points to travel between, in order.
    std::vector<Ref<Transform>> targetPositions;
    /// Greatest distance moved per physics step, world units.
    float speed = 0;
    /// Distance below which a point counts as reached.
    float changeTarget = 0.1f;
    /// The saw's own transform, taken on start.
    Ref<Transform> sawTransform;
    /// Index of the point now travelled to.
    int targetNumber = 0;
    /// True while travelling toward higher indices.
    bool straight = true;

    void OnStart() override;
    void OnPhysicsStep() override;

    static void Reflect(TypeBuilder<Saw>& t);

protected:
    /// One step along the path.
    void Moove();

private:
    /// Picks the next point, ping-pong fashion.
    void NextTarget();
};

} // namespace ct
