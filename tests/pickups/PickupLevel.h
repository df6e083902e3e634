#pragma once
// The pickups' test level: tests/fixtures/pickups/scenes/PickupLevel.json read
// as a level is, with the game's layers and tags, a physics world and a
// loopback sound device that records what was played. The character floats
// where it is put (no gravity), so a test moves it onto a pickup and steps.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace ct {
class AudioDevice;
class GameManager;
class GameObject;
}

namespace ct::test {

class PickupLevel : public ::testing::Test {
protected:
    // Where the fixture puts things (the character's feet go at these points).
    static constexpr Vector3 kApple{10, 0, 0};
    static constexpr Vector3 kDiamond{20, 0, 0};
    static constexpr Vector3 kCrystal{30, 0, 0};
    /// Inside the gate's trigger, clear of its door.
    static constexpr Vector3 kAtGate{38, 0, 0};
    /// Far from everything.
    static constexpr Vector3 kAway{0, 0, 0};

    void SetUp() override;
    void TearDown() override;

    /// (Re)loads the level and runs its first frame; `dimonds` is the saved wallet.
    void Load(int dimonds = 0);

    /// Puts the character's feet at `at`, at rest, and runs one physics step.
    void MoveHeroTo(Vector3 at);
    /// Frames of exactly one physics step each.
    void Steps(int n);

    /// How often the clip at `path` was played since the level's first frame.
    int Plays(const std::string& path) const;
    /// Live copies of the collect effect.
    int Sparkles() const;
    /// The live object at `path`, or null once it is gone.
    GameObject* Find(const std::string& path) const;
    /// A body of its own that may touch pickups, as the character can.
    GameObject& Intruder(const std::string& tag);

    GameManager& gm() const;
    GameObject& hero() const;

    std::unique_ptr<Engine> engine;
    AudioDevice* device = nullptr;
    /// The fixture scene Load reads.
    std::string sceneName = "PickupLevel";
};

} // namespace ct::test
