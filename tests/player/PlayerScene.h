#pragma once
// A level built in code for the player tests: the game's layers and tags, a
// physics world, ground blocks, and a character made as the character
// templates are (TUNING.md values), with an EnemyHP that counts its hits.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "enemies/EnemyHP.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace ct {
class Animator;
class CapsuleCollider2D;
class PlayerHealth;
class PlayerMoovement;
class Stomper;
}

namespace ct::test {

/// The character template values this folder's TUNING.md gives.
struct CharacterTuning {
    float gravityScale = 5;
    float runSpeed = 7;
    float jumpForce = 19;
    float wallSlideSpeed = 4;
    float checkRadius = 0.15f;
    float wallCheckDistance = 0.5f;
    Vector2 capsuleSize{0.8f, 1.6f};
};

/// An enemy's hit points that remember every hit.
class EnemyProbe : public EnemyHP {
public:
    std::vector<int> hits;
    void TakeDamage(int damage) override {
        hits.push_back(damage);
        EnemyHP::TakeDamage(damage);
    }
    int HitPointsLeft() const { return currentHitPoint; }
};

/// Runs after PlayerMoovement on the same object: what Moove left in the body
/// before Box2D stepped it.
class StepRecorder : public Behaviour {
public:
    Ref<Rigidbody2D> rb;
    std::vector<Vector2> velocities;
    void OnPhysicsStep() override {
        if (rb) velocities.push_back(rb->velocity());
    }
};

struct Character {
    GameObject* object = nullptr;
    Rigidbody2D* rb = nullptr;
    CapsuleCollider2D* capsule = nullptr;
    Animator* anim = nullptr;
    PlayerHealth* health = nullptr;
    PlayerMoovement* pm = nullptr;
    StepRecorder* recorder = nullptr;
};

class PlayerScene : public ::testing::Test {
protected:
    static constexpr int kGround = 6;
    static constexpr int kPlayer = 9;
    static constexpr int kEnemy = 10;
    static constexpr int kTrap = 12;

    void SetUp() override;
    void TearDown() override;

    /// Scenery box (static body) with its centre at `center`.
    GameObject& Block(const std::string& name, Vector2 center, Vector2 size, int layer = kGround,
                      const std::string& tag = "Untagged");
    /// A wide floor whose top is at y = 0.
    GameObject& Floor() { return Block("Floor", {0, -0.5f}, {60, 1}); }
    /// An enemy box counting its hits.
    EnemyProbe& Enemy(Vector2 center, Vector2 size, int hitPoints = 3);
    /// The character with its feet at `feet`, facing right.
    Character MakeCharacter(Vector2 feet, const CharacterTuning& tuning = {});
    /// The stomp box (a round-ended feet capsule) with its Stomper on a child of
    /// the character, as the templates carry it, hanging `below` units under the
    /// feet (0: flush with them).
    Stomper& AddStompBox(const Character& c, float below);
    /// A hidden object to spawn copies of; Count() tells how many were made.
    GameObject& EffectTemplate(const std::string& name);
    int Copies(const std::string& name) const;

    /// Frames of exactly one physics step each.
    void Steps(int n);
    /// Steps until `done` holds (at most `limit` steps); false when it never did.
    template <class F> bool StepUntil(F done, int limit = 500) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Steps(1);
        }
        return done();
    }
    float Now() const;

    std::unique_ptr<Engine> engine;
    Scene* scene = nullptr;
};

} // namespace ct::test
