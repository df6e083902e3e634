#pragma once
// The enemies' test level: tests/fixtures/enemies/scenes/EnemyBase.json (a
// floor, a wall and a platform with ledges, and a level manager that spawns
// character 0) read as a level is, with the game's layers, tags and collision
// matrix, a physics world and a loopback sound device that records what was
// played. Tests add enemies in code or spawn the game's enemy prefabs.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace ct {
class AudioDevice;
class Enemy;
class EnemyHP;
class GameManager;
class GameObject;
class Scene;
}

namespace ct::test {

// The base terrain: floor top at y = 0; the walls' faces at x = 12 and x = -14;
// the platform's top at y = 3, from x = -11 to -5.
inline constexpr float kWallFace = 12, kWestWallFace = -14;
inline constexpr float kPlatformTop = 3, kPlatformLeft = -11, kPlatformRight = -5;

class EnemyLevel : public ::testing::Test {
protected:
    static constexpr int kGround = 6;
    static constexpr int kDying = 8;
    static constexpr int kPlayer = 9;
    static constexpr int kEnemy = 10;

    void SetUp() override;
    void TearDown() override;

    /// Loads `scene` (default the base terrain) and runs its first frame.
    void Load(const std::string& scene = "EnemyBase");

    /// A patrolling box enemy with its feet at `feet`, running at `speed`, its
    /// wall check 0.6 ahead at mid-height (or, with `wallIsDown`, ahead and just
    /// under the feet). Its EnemyHP has `hitPoints`.
    struct Patroller {
        GameObject* object = nullptr;
        Enemy* enemy = nullptr;
        EnemyHP* hp = nullptr;
    };
    Patroller MakePatroller(Vector2 feet, float speed, bool wallIsDown = false, int hitPoints = 1);
    /// A copy of a game prefab (prefabs/enemies/<name>.json) at `at`, created and started.
    GameObject& SpawnPrefab(const std::string& path, Vector3 at);
    /// A hidden scene object to spawn copies of.
    GameObject& HiddenTemplate(const std::string& name);
    /// Live (not destroyed) objects of that name.
    int Count(const std::string& name) const;

    /// Frames of exactly one physics step each.
    void Steps(int n);
    void Seconds(float s) { Steps(int(s * 50 + 0.5f)); }
    float Now() const;

    /// How often the clip at `path` was played since Load.
    int Plays(const std::string& path) const;

    Scene& scene() const;
    GameManager& gm() const;
    GameObject& player() const;
    /// Puts the character's feet at `at`, at rest.
    void PutPlayer(Vector3 at);

    std::unique_ptr<Engine> engine;
    AudioDevice* device = nullptr;
};

} // namespace ct::test
