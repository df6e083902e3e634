// The character templates' round feet (the stomp box is a capsule lying down).
// A floor made of separate pieces that lie flush (blocks side by side, fire
// vents sunk level into a hole): a running character must cross every seam.
// Flat-bottomed feet caught the next piece's edge at some seams and stopped
// dead there; the pieces have uneven widths so the feet meet the seams at many
// points of a step. And the round ends still stomp an enemy they land on, up
// to its very edge.
#include <cmath>
#include <string>
#include <vector>

#include "enemies/EnemyHP.h"
#include "level/PlayerHealth.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/PlayerMoovement.h"
#include "support/PrefabScene.h"

namespace ct::test {
namespace {

constexpr float kStart = 0;
constexpr float kEnd = 120;

class FlushSeams : public PrefabScene, public ::testing::WithParamInterface<int> {
protected:
    /// Pieces whose tops are all at y = 0, from kStart - 3 to kEnd + 3; every
    /// ninth piece is a hole with fire vents sunk into it, level with the floor.
    void FlushFloor() {
        const float widths[] = {0.5f, 0.73f, 1, 0.61f, 0.87f, 1.19f, 0.55f, 0.94f, 0.67f, 1.31f, 0.79f};
        float x = kStart - 3;
        for (int i = 0; x < kEnd + 3; ++i) {
            if (i % 9 == 4) {
                // A hole two vents wide, 1 deep, with a floor under it.
                Block("HoleFloor", {x + 1, -1.5f}, {2, 1});
                Spawn("prefabs/mechanisms/FireTrap.json", {x + 0.5f, -1});
                Spawn("prefabs/mechanisms/FireTrap.json", {x + 1.5f, -1});
                x += 2;
                continue;
            }
            float w = widths[i % std::size(widths)];
            Block("Piece", {x + w / 2, -0.5f}, {w, 1});
            x += w;
        }
    }

    /// Runs `direction` (+1 or -1) until the feet pass `goal` or `seconds` of
    /// game time are over; returns where the character was in the step that
    /// moved least, and how many steps it was off the ground.
    struct Run {
        float slowestAt = 0, slowest = 1e9f;
        int airborne = 0;
    };
    Run RunTo(GameObject& c, int direction, float goal, float seconds) {
        PlayerMoovement& pm = Moves(c);
        pm.horizontalMoove = direction * pm.runSpeed;
        Run run;
        for (int i = 0; i < int(seconds / Time::kFixedDeltaTime); ++i) {
            float before = c.transform().position().x;
            Steps(1);
            float x = c.transform().position().x;
            run.airborne += !pm.isGround;
            if (direction * (x - before) < run.slowest) {
                run.slowest = direction * (x - before);
                run.slowestAt = x;
            }
            if (direction * (x - goal) > 0) break;
        }
        pm.horizontalMoove = 0;
        return run;
    }
};

TEST_P(FlushSeams, RunCrossesEverySeamBothWays) {
    FlushFloor();
    GameObject& c = Spawn("prefabs/Player" + std::to_string(GetParam()) + ".json", {kStart, 0.05f});
    Steps(25);  // settle on the floor
    const float step = Moves(c).runSpeed * Time::kFixedDeltaTime;
    const float time = (kEnd - kStart) / Moves(c).runSpeed + 1;

    for (int direction : {+1, -1}) {
        float goal = direction > 0 ? kEnd : kStart;
        Run run = RunTo(c, direction, goal, time);
        float x = c.transform().position().x;
        EXPECT_GT(direction * (x - goal), 0) << "running " << direction << ": stopped at x " << x;
        // A seam may cost a little of a step, never most of it.
        EXPECT_GT(run.slowest, 0.5f * step) << "running " << direction << ": slowest step at x " << run.slowestAt;
        // A round end may bob a pixel where it rolls onto the next piece, but
        // the character stays on its feet: no jump animation, a jump at any time.
        EXPECT_EQ(run.airborne, 0) << "running " << direction << ": off the ground " << run.airborne << " steps";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryCharacter, FlushSeams, ::testing::Values(0, 1, 2, 3),
                         [](const auto& info) { return "Player" + std::to_string(info.param); });

// Landing on an enemy whose right edge is at x = 0, the character's middle at
// `x`. Over the top the flat of the feet meets it from straight above (the stomp
// box's own hop); the round end on its corner meets it at a slant, which the
// character's own stomp test counts (the full jump's bounce). Past the feet the
// body's side meets the enemy's: a hit on the character.
struct LandingCase {
    const char* what;
    float x;
    int enemyHits;
    int healthLost;
    float bounce;  // at least this upward speed after the touch
};

class HitCounter : public EnemyHP {
public:
    int hits = 0;
    void TakeDamage(int damage) override {
        ++hits;
        EnemyHP::TakeDamage(damage);
    }
};

class RoundFeetLanding : public PrefabScene, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(RoundFeetLanding, StompsUpToTheEdgeOfTheFeet) {
    const LandingCase& k = GetParam();
    Block("Floor", {0, -0.5f}, {40, 1});
    GameObject& enemy = Block("Enemy", {-0.6f, 0.5f}, {1.2f, 1}, "Enemy");
    enemy.SetLayer(engine->project().LayerIndex("Enemy"));
    HitCounter& hp = *enemy.AddComponent<HitCounter>();
    hp.enemyHitPoint = 9;
    // Dropped from 6 above the enemy: it lands at full fall speed, after the
    // half second in which the character cannot be hurt.
    GameObject& c = Spawn("prefabs/Player0.json", {k.x, 7});

    float vy = 0;
    for (int i = 0, after = -1; i < 120 && after != 0; ++i) {
        Steps(1);
        if (after < 0 && (hp.hits > 0 || Health(c).currentHealth < 3)) after = 4;
        if (after > 0 && --after == 0) break;
        vy = std::max(vy, Body(c).velocity().y);
    }
    EXPECT_EQ(hp.hits, k.enemyHits);
    EXPECT_EQ(3 - Health(c).currentHealth, k.healthLost);
    EXPECT_GE(vy, k.bounce);
}

INSTANTIATE_TEST_SUITE_P(Cases, RoundFeetLanding, ::testing::Values(
    LandingCase{"SquarelyOnTop", -0.3f, 1, 0, 14},
    LandingCase{"FlatOfTheFeetAtTheEdge", 0.2f, 1, 0, 14},
    LandingCase{"RoundEndOnTheCorner", 0.28f, 1, 0, 14},
    LandingCase{"TipOfTheFeetOnTheCorner", 0.32f, 1, 0, 14},
    LandingCase{"BodyOnTheCorner", 0.35f, 1, 0, 14},
    LandingCase{"BodyAgainstTheSide", 0.4f, 0, 1, 0},
    LandingCase{"BesideIt", 0.45f, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.what); });

} // namespace
} // namespace ct::test
