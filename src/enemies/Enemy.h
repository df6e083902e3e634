#pragma once
// Enemy: the movement base of every enemy. Each physics step runs Moove, whose
// own form is a patrol: a circle test at wallCheck decides whether to turn,
// then the body runs at `speed` (units per second; the sign is the direction).
//
// The kinds override three steps: the start step (OnStart; call Enemy::OnStart
// first when the kind uses rb or enemyTransform), Moove and Flip.
//
// Facing: every turn rotates the object 180 degrees about y and toggles
// isRight, so isRight tells whether the object is still turned the way it was
// placed. The kinds read isRight == true as facing decreasing x (a charge or a
// shot gets a negative x speed then). The art is drawn facing left for that.
//
// wallIsDown false: wallCheck sits in front of the enemy and it turns when the
// circle touches anything on whatIsWall. true: wallCheck sits in front of and
// below the feet, and it turns when the circle touches nothing (a ledge).
#include "platform/core/Behaviour.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace ct {

template <class T> class TypeBuilder;
class Rigidbody2D;
class Transform;

class Enemy : public Behaviour {
public:
    /// Patrol speed in units per second; its sign is the direction. Turns negate it.
    float speed = 10;
    /// Read by no enemy step; contact damage is the character's business.
    int damage = 1;
    LayerMask whatIsWall;
    Ref<Transform> wallCheck;
    float checkRadius = 0.125f;
    bool wallIsDown = false;
    bool isRight = true;

    /// The start step: takes rb and enemyTransform from the own object.
    void OnStart() override;
    /// One physics step of movement: the patrol.
    virtual void Moove();
    /// Turns about: isRight toggles, speed is negated, the object turns 180 degrees about y.
    virtual void Flip();

    bool IsWall() const { return isWall; }

    static void Reflect(TypeBuilder<Enemy>& t);

protected:
    /// The circle test at wallCheck against whatIsWall (false without a wallCheck).
    bool CheckWall() const;
    /// Turns the own transform 180 degrees about the vertical axis.
    void TurnAbout();
    /// Puts the own object at `to` (z 0) within this physics step: a body of its
    /// own travels there through the step (smooth, contacts on the way), an
    /// object without one is placed. For kinds that move a set distance per step.
    void MoveObjectTo(Vector3 to);

    bool isWall = false;
    Ref<Transform> enemyTransform;
    Ref<Rigidbody2D> rb;

private:
    // Every kind's Moove runs once a physics step through this one hook.
    void OnPhysicsStep() final { Moove(); }
};

} // namespace ct
