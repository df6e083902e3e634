// The flying and shooting kinds from their prefabs: waypoint chains, the bee's
// drops, the ghost's chase and fade, the plant's attack cycle.
#include <cmath>
#include <vector>

#include "EnemyLevel.h"
#include "enemies/EnemyBee.h"
#include "enemies/EnemyBird.h"
#include "enemies/EnemyGhost.h"
#include "enemies/EnemyHP.h"
#include "enemies/PlantEnemy.h"
#include "level/PlayerHealth.h"
#include "platform/anim/Animator.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

namespace ct::test {
namespace {

class FlyingKinds : public EnemyLevel {
protected:
    /// A prefab with a route: the root holds the flyer (child `flyer`) and its points.
    template <class T> T& SpawnFlyer(const char* prefab, const char* flyer, Vector3 at) {
        GameObject& route = SpawnPrefab(std::string("prefabs/enemies/") + prefab + ".json", at);
        Transform* t = route.transform().Find(flyer);
        EXPECT_NE(t, nullptr);
        return *t->gameObject().GetComponent<T>();
    }
    template <class T> T& Spawn(const char* prefab, Vector3 at) {
        return *SpawnPrefab(std::string("prefabs/enemies/") + prefab + ".json", at).GetComponent<T>();
    }
    /// Three points in a row, 2 apart, starting at `from`.
    std::vector<Ref<Transform>> ThreePoints(Vector3 from) {
        std::vector<Ref<Transform>> points;
        for (int i = 0; i < 3; ++i) {
            GameObject& p = scene().CreateObject("Waypoint" + std::to_string(i));
            p.transform().SetPosition(from + Vector3{2.f * i, 0, 0});
            points.push_back(&p.transform());
        }
        return points;
    }
    static bool Flag(Component& c, const char* name) { return c.GetComponent<Animator>()->GetBool(name); }
    int Plays(const char* clip) const { return EnemyLevel::Plays(clip); }
};

// The bee and the bird walk a chain of three the same way; only the bird turns.
struct ChainCase {
    const char* name;
    bool bird;
};
class Chain : public FlyingKinds, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(Chain, VisitsZeroOneTwoOneZeroOneTwo) {
    Load();
    Enemy* flyer = nullptr;
    std::vector<Ref<Transform>> points = ThreePoints({-4, 8, 0});
    if (GetParam().bird) {
        EnemyBird& bird = SpawnFlyer<EnemyBird>("Bird", "Bird", {-4, 8, 0});
        bird.targetPositions = points;
        flyer = &bird;
    } else {
        EnemyBee& bee = SpawnFlyer<EnemyBee>("Bee", "Bee", {-4, 8, 0});
        bee.targetPositions = points;
        bee.projectile = {};
        flyer = &bee;
    }
    auto target = [&] {
        return GetParam().bird ? static_cast<EnemyBird*>(flyer)->TargetNumber()
                               : static_cast<EnemyBee*>(flyer)->TargetNumber();
    };
    std::vector<int> visited{target()};
    std::vector<int> turnsAt;
    bool facing = flyer->isRight;
    for (int i = 0; i < 2000 && visited.size() < 8; ++i) {
        Steps(1);
        if (flyer->isRight != facing) {
            facing = flyer->isRight;
            turnsAt.push_back(visited.back());
        }
        if (target() != visited.back()) visited.push_back(target());
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 1, 0, 1, 2, 1}));
    if (GetParam().bird) {
        EXPECT_EQ(turnsAt, (std::vector<int>{2, 0, 2})) << "turned about on reaching each end";
    } else {
        EXPECT_TRUE(turnsAt.empty()) << "the bee never turns its art";
    }
    // Along the chain, it flies a straight line at y = 8.
    EXPECT_NEAR(flyer->transform().position().y, 8, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Flyers, Chain, ::testing::Values(ChainCase{"Bee", false}, ChainCase{"Bird", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlyingKinds, TheBirdFliesItsSpeedEachPhysicsStepAndTheBeeItsSpeedEachSecond) {
    Load();
    EnemyBird& bird = SpawnFlyer<EnemyBird>("Bird", "Bird", {0, 8, 0});
    EnemyBee& bee = SpawnFlyer<EnemyBee>("Bee", "Bee", {0, 12, 0});
    Steps(1);
    const float birdX = bird.transform().position().x, beeX = bee.transform().position().x;
    Steps(10);
    EXPECT_NEAR(birdX - bird.transform().position().x, 10 * 0.08f, 1e-3f);
    EXPECT_NEAR(beeX - bee.transform().position().x, 10 * 3 * 0.02f, 1e-3f);
    // Drawn between steps: halfway, half a step's distance behind.
    EXPECT_NEAR(bird.GetComponent<Rigidbody2D>()->InterpolatedPosition(0.5f).x, bird.transform().position().x + 0.04f, 1e-3f);
}

TEST_F(FlyingKinds, TheBeeDropsWheneverTheCharacterIsBelowItHoweverFarToTheSide) {
    Load();
    EnemyBee& bee = SpawnFlyer<EnemyBee>("Bee", "Bee", {-5, 8, 0});  // the character stands at x = -25
    Steps(2);
    EXPECT_EQ(Count("BeeStinger"), 1) << "the first drop at once";
    EXPECT_TRUE(Flag(bee, "attack"));
    Seconds(0.35f);
    EXPECT_FALSE(Flag(bee, "attack")) << "0.3 s";
    Seconds(2.5f);
    const int before = Count("BeeStinger") ;
    Seconds(0.3f);
    EXPECT_EQ(Count("BeeStinger"), before + 1) << "every 3 s";
    EXPECT_EQ(Plays("audio/sfx/beeattack.wav"), 0) << "the character is outside its zone";

    // Under the bee, inside its zone: the drops are heard.
    PutPlayer({bee.transform().position().x, 0, 0});
    Seconds(3.1f);
    EXPECT_GE(Plays("audio/sfx/beeattack.wav"), 1);

    // Above it: no more drops.
    const int dropped = Plays("audio/sfx/beeattack.wav");
    player().GetComponent<Rigidbody2D>()->gravityScale = 0;  // it floats where it is put
    PutPlayer({bee.transform().position().x, 12, 0});
    Seconds(6);
    EXPECT_EQ(Plays("audio/sfx/beeattack.wav"), dropped);
}

TEST_F(FlyingKinds, AKilledBirdLosesItsColliderAndFallsThroughEverything) {
    Load();
    EnemyBird& bird = SpawnFlyer<EnemyBird>("Bird", "Bird", {0, 3, 0});
    Steps(2);
    Ref<GameObject> alive = &bird.gameObject();
    bird.GetComponent<EnemyHP>()->TakeDamage(1);
    EXPECT_FALSE(bird.GetComponent<BoxCollider2D>()->enabled);
    EXPECT_EQ(bird.gameObject().layer(), kDying);
    Seconds(1.5f);
    EXPECT_LT(bird.transform().position().y, -1) << "through the floor";
    Seconds(0.6f);
    EXPECT_FALSE(alive);
}

// ---- Ghost ----

TEST_F(FlyingKinds, TheGhostWaitsFollowsInItsZoneFadesOnItsTimerAndShowsOnTouch) {
    Load();
    EnemyGhost& ghost = Spawn<EnemyGhost>("Ghost", {-6, 6, 0});
    ghost.speed = 0.2f;  // slow enough never to reach the character in this test
    SpriteRenderer* sprite = ghost.GetComponent<SpriteRenderer>();
    Seconds(1);
    EXPECT_FALSE(ghost.IsFollow());
    EXPECT_NEAR(ghost.transform().position().x, -6, 1e-4f) << "still while the character is away";

    // In its zone (5 around it): it follows, fading out at once.
    player().GetComponent<Rigidbody2D>()->gravityScale = 0;  // it floats where it is put
    PutPlayer({-2, 4, 0});
    Steps(3);
    ASSERT_TRUE(ghost.IsFollow());
    EXPECT_TRUE(Flag(ghost, "desappear"));
    Seconds(0.6f);
    EXPECT_LT(sprite->color.a, 0.05f) << "faded out";
    EXPECT_FALSE(ghost.GetComponent<BoxCollider2D>()->enabled) << "an unseen ghost touches nothing";
    EXPECT_FALSE(ghost.isRight) << "turned towards the character";
    EXPECT_GT(ghost.transform().position().x, -5.95f) << "following";

    // fadeTime (3 s) after it went, it shows again, with its trail.
    Seconds(2.2f);
    EXPECT_TRUE(Flag(ghost, "desappear"));
    Seconds(0.3f);
    EXPECT_FALSE(Flag(ghost, "desappear"));
    EXPECT_TRUE(ghost.effectRun->activeSelf());
    Seconds(0.6f);
    EXPECT_GT(sprite->color.a, 0.95f);
    EXPECT_TRUE(ghost.GetComponent<BoxCollider2D>()->enabled);
    Seconds(2.5f);
    EXPECT_TRUE(Flag(ghost, "desappear")) << "and out again 3 s later";

    // Out of its zone: it stops, seen.
    PutPlayer({20, 4, 0});
    Steps(3);
    EXPECT_FALSE(ghost.IsFollow());
    EXPECT_FALSE(Flag(ghost, "desappear"));
    const float x = ghost.transform().position().x;
    Seconds(1);
    EXPECT_FLOAT_EQ(ghost.transform().position().x, x);
}

TEST_F(FlyingKinds, TouchingTheCharacterShowsTheGhostAtOnceForAWholeFadeTime) {
    Load();
    EnemyGhost& ghost = Spawn<EnemyGhost>("Ghost", {-6, 6, 0});
    ghost.speed = 1;  // it reaches the character just after it shows again
    Seconds(0.6f);
    player().GetComponent<Rigidbody2D>()->gravityScale = 0;  // it floats where it is put
    PutPlayer({-1.8f, 5.2f, 0});
    Steps(3);
    ASSERT_TRUE(Flag(ghost, "desappear"));
    Seconds(3.05f);  // seen again, following into the character
    ASSERT_FALSE(Flag(ghost, "desappear"));
    bool touched = false;
    const int health = player().GetComponent<PlayerHealth>()->currentHealth;
    for (int i = 0; i < 150 && !touched; ++i) {
        Steps(1);
        touched = player().GetComponent<PlayerHealth>()->currentHealth < health;
    }
    ASSERT_TRUE(touched) << "it reached the character and hurt it";
    EXPECT_FALSE(Flag(ghost, "desappear"));
    Seconds(2.8f);
    EXPECT_FALSE(Flag(ghost, "desappear")) << "seen for a whole fadeTime after the touch";
}

// ---- Plant ----

TEST_F(FlyingKinds, ThePlantsAttackCycleShotAtHalfASecondPoseOffAtTwoNextAttackAtThree) {
    Load();
    PlantEnemy& plant = Spawn<PlantEnemy>("Plant", {-14, 0, 0});
    player().GetComponent<PlayerHealth>()->shield = true;
    Seconds(1);
    EXPECT_EQ(Plays("audio/sfx/plantattack.wav"), 0) << "11 away, beyond its 8";
    EXPECT_TRUE(plant.Right()) << "faces the character, at decreasing x";

    PutPlayer({-9, 0, 0});
    Steps(1);
    ASSERT_EQ(Plays("audio/sfx/plantattack.wav"), 1);
    EXPECT_FALSE(plant.Right()) << "turned to the character, at increasing x";
    EXPECT_TRUE(Flag(plant, "attack"));
    Seconds(0.46f);
    EXPECT_EQ(Count("PlantBullet"), 0);
    Seconds(0.06f);
    EXPECT_EQ(Count("PlantBullet"), 1) << "0.5 s into the attack";
    Seconds(1.44f);
    EXPECT_TRUE(Flag(plant, "attack"));
    Seconds(0.06f);
    EXPECT_FALSE(Flag(plant, "attack")) << "2 s into the attack";
    Seconds(0.94f);
    EXPECT_EQ(Plays("audio/sfx/plantattack.wav"), 1);
    Seconds(0.06f);
    EXPECT_EQ(Plays("audio/sfx/plantattack.wav"), 2) << "the next attack 3 s after the first";
}

} // namespace
} // namespace ct::test
