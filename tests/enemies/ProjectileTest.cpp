// The shots: the plant's and trunk's Projectile and the bee's BeeProjectile,
// from their prefabs, on the enemies' test terrain.
#include "EnemyLevel.h"
#include "enemies/BeeProjectile.h"
#include "enemies/Projectile.h"
#include "level/PlayerHealth.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace ct::test {
namespace {

// Fires the enemy shots from their prefabs and checks how far they fly, what ends them and what
// the character loses. A test loads the level, places the character or builds obstacles, spawns
// the shot and lets time run. A Ref taken right after the spawn tells later whether the shot is
// gone, because the shot destroys itself and a reference to it is then no longer valid. Waits are
// kept well below the shot's lifetime wherever a hit is meant to end it.
class Shots : public EnemyLevel {
protected:
    // The speed is in units per physics step, with the sign giving the direction along x. It
    // replaces the prefab's value before the shot's first step.
    Projectile& Shot(Vector3 at, float speed) {
        Projectile& p = *SpawnPrefab("prefabs/enemies/PlantBullet.json", at).GetComponent<Projectile>();
        p.speed = speed;
        return p;
    }
    BeeProjectile& Stinger(Vector3 at) {
        return *SpawnPrefab("prefabs/enemies/BeeStinger.json", at).GetComponent<BeeProjectile>();
    }
    PlayerHealth& health() const { return *player().GetComponent<PlayerHealth>(); }
    /// A character standing at `x`, past its first half second of invulnerability.
    void CharacterAt(float x) {
        Seconds(0.6f);
        PutPlayer({x, 0, 0});
        Steps(2);
    }
};

TEST_F(Shots, AShotMovesItsSpeedEachPhysicsStepAndBurstsAfterItsLifetime) {
    Load();
    Projectile& shot = Shot({0, 8, 0}, 0.2f);  // open sky
    Ref<GameObject> alive = &shot.gameObject();
    // One step goes by before the measurement, so only whole steps of flight count: ten at 0.2
    // make 2.0.
    Steps(1);
    const float x = shot.transform().position().x;
    Steps(10);
    EXPECT_NEAR(shot.transform().position().x - x, 2.0f, 1e-3f) << "0.2 a step";
    EXPECT_NEAR(shot.transform().position().y, 8, 1e-4f) << "no gravity";
    // The eleven steps above took 0.22 s, so this reaches 4.92 s, just inside the 5 s, and the
    // next wait reaches 5.07 s.
    Seconds(4.7f);
    EXPECT_TRUE(alive);
    EXPECT_EQ(Count("PlantBurst"), 0);
    Seconds(0.15f);
    EXPECT_FALSE(alive) << "5 s lifetime";
    EXPECT_EQ(Count("PlantBurst"), 1) << "with its burst";
}

// Where a shot flying at 0.3 a step (15 a second) ends, by what it meets.
struct HitCase {
    // Used as the generated test's name.
    const char* name;
    Vector3 from;
    float speed;
    bool shielded;
    // Hit points the character has to lose by the end, 0 where ground or the shield takes the
    // shot.
    int healthLost;
};
class ShotHits : public Shots, public ::testing::WithParamInterface<HitCase> {};

TEST_P(ShotHits, BurstsOnGroundAndOnTheCharacter) {
    const HitCase& k = GetParam();
    Load();
    CharacterAt(-8);
    health().shield = k.shielded;
    const int before = health().currentHealth;
    Projectile& shot = Shot(k.from, k.speed);
    Ref<GameObject> alive = &shot.gameObject();
    // Far less than the 5 s lifetime, so a shot gone by now has hit something. The 6 units to the
    // character take 20 steps, or 0.4 s.
    Seconds(1.5f);
    EXPECT_FALSE(alive) << "burst within 1.5 s";
    EXPECT_EQ(health().currentHealth, before - k.healthLost);
}

INSTANTIATE_TEST_SUITE_P(Targets, ShotHits, ::testing::Values(
    HitCase{"TheEastWall", {8, 1.5f, 0}, 0.3f, false, 0},
    HitCase{"TheFloorAtAnAngle", {0, 0.15f, 0}, 0.3f, false, 0},
    HitCase{"TheCharacter", {-2, 0.8f, 0}, -0.3f, false, 1},
    HitCase{"AShieldedCharacterTakesNothing", {-2, 0.8f, 0}, -0.3f, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Shots, AShotFliesThroughEnemiesAndBurstsOnTraps) {
    Load();
    Scene& s = scene();
    GameObject& enemy = s.CreateObject("SomeEnemy");
    enemy.SetTag("Enemy");
    enemy.SetLayer(kEnemy);
    enemy.transform().SetPosition({3, 2, 0});
    enemy.AddComponent<BoxCollider2D>()->size = {1, 1};
    GameObject& trap = s.CreateObject("Spikes");
    trap.SetTag("Traps");
    trap.SetLayer(12);
    trap.transform().SetPosition({7, 2, 0});
    BoxCollider2D* spikes = trap.AddComponent<BoxCollider2D>();
    spikes->size = {0.5f, 1};
    spikes->isTrigger = true;
    // Objects built by hand get their creation run only after tag, layer and collider are set.
    s.RunCreation(enemy);
    s.RunCreation(trap);

    Projectile& shot = Shot({0, 2, 0}, 0.2f);
    Ref<GameObject> alive = &shot.gameObject();
    // 20 steps at 0.2 bring the shot to x = 4, beyond the enemy, which spans 2.5 to 3.5. Another
    // 20 would reach 8, and the trap begins at 6.75.
    Seconds(0.4f);
    ASSERT_TRUE(alive) << "through the enemy";
    EXPECT_GT(shot.transform().position().x, 3.5f);
    Seconds(0.4f);
    EXPECT_FALSE(alive) << "burst on the trap";
    EXPECT_EQ(Count("PlantBurst"), 1);
}

TEST_F(Shots, AStingerOnTheGroundLiesThereFiveSecondsThenBursts) {
    Load();
    BeeProjectile& stinger = Stinger({0, 4, 0});
    Ref<GameObject> alive = &stinger.gameObject();
    Seconds(1);
    EXPECT_NEAR(stinger.transform().position().y, 0.22f, 0.05f) << "landed on the floor";
    EXPECT_FALSE(stinger.enabled);
    // That is 5.5 s after the spawn and about 4.85 s after the landing; the next 0.3 s passes the
    // five seconds on the ground.
    Seconds(4.5f);  // landed after about 0.65 s
    EXPECT_TRUE(alive);
    Seconds(0.3f);
    EXPECT_FALSE(alive);
    EXPECT_EQ(Count("StingerBurst"), 1);
}

TEST_F(Shots, AStingerOnTheCharacterBurstsAtOnce) {
    Load();
    CharacterAt(-20);
    const int before = health().currentHealth;
    BeeProjectile& stinger = Stinger({-20, 4, 0});
    Ref<GameObject> alive = &stinger.gameObject();
    // Shorter than the fall to the floor of about 0.65 s, so it is the character that ends the
    // stinger.
    Seconds(0.5f);
    EXPECT_FALSE(alive);
    EXPECT_EQ(health().currentHealth, before - 1);
}

} // namespace
} // namespace ct::test
