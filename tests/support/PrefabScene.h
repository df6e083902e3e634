#pragma once
// A scene for tests of prefabs at work (mechanisms, effects, backdrops): the game's layers, tags and tables, a
// physics world, blocks of ground, the real mechanism prefabs and the real
// character (Player0, with its stomp box), spawned where a test wants them.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace ct {
class GameObject;
class Rigidbody2D;
class PlayerMoovement;
class PlayerHealth;
}

namespace ct::test {

class PrefabScene : public ::testing::Test {
public:
    /// Nulls GM, CO, SF and RMG: the scene that set them is gone.
    static void ClearAccessPoints();

protected:
    void SetUp() override;
    void TearDown() override;

    /// A copy of the prefab at `path` ("prefabs/mechanisms/Saw.json") with its root at `at`.
    GameObject& Spawn(const std::string& path, Vector2 at);
    /// Scenery on the "Ground" layer, untagged unless `tag` is given.
    GameObject& Block(const std::string& name, Vector2 center, Vector2 size, const std::string& tag = "");
    /// The character template 0 with its feet at `feet`.
    GameObject& Character(Vector2 feet);
    PlayerMoovement& Moves(GameObject& character) const;
    PlayerHealth& Health(GameObject& character) const;
    Rigidbody2D& Body(GameObject& o) const;

    /// Frames of exactly one physics step each.
    void Steps(int n);
    void Seconds(float s) { Steps(int(s / Time::kFixedDeltaTime + 0.5f)); }
    float Now() const;

    std::unique_ptr<Engine> engine;
    Scene* scene = nullptr;
};

} // namespace ct::test
