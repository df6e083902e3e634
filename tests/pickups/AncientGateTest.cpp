// The crystal gate: which sockets each visit lights, and the opening that
// clears the way once three crystals are carried.
#include <array>
#include <string>
#include <vector>

#include "PickupLevel.h"
#include "level/GameManager.h"
#include "pickups/AncientGate.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace ct::test {
namespace {

using Sockets = std::array<bool, 3>;

// Gives the tests the gate of the loaded level and two ways to approach it: a visit with a set
// number of crystals, or a steady push against the door. Load has to run first, because gate,
// gateAnim and door look their objects up by name on each call and use the result directly.
class CrystalGate : public PickupLevel {
protected:
    AncientGate& gate() const { return *Find("Gate")->GetComponent<AncientGate>(); }
    Animator& gateAnim() const { return *Find("Gate")->GetComponent<Animator>(); }
    BoxCollider2D& door() const { return *Find("Gate/Door")->GetComponent<BoxCollider2D>(); }

    Sockets Shown() const {
        Sockets s{};
        for (int i = 0; i < 3; ++i) s[size_t(i)] = Find("Gate/Socket" + std::to_string(i))->activeSelf();
        return s;
    }
    /// Walks into the gate's trigger carrying `crystals`, and out again.
    void Visit(int crystals) {
        // The count is in place before the character enters the trigger. Walking away afterwards
        // makes the next visit a new entry.
        gm().crystalAmount = crystals;
        MoveHeroTo(kAtGate);
        MoveHeroTo(kAway);
    }
    /// Sends the character right from the gate's near side for `seconds`;
    /// returns where its feet end up.
    float PushThrough(float seconds) {
        hero().transform().SetPosition(kAtGate);
        auto* rb = hero().GetComponent<Rigidbody2D>();
        for (int i = 0; i < int(seconds / Time::kFixedDeltaTime); ++i) {
            // Set again before each step, so that neither contact nor gravity wears the push down.
            // With nothing in the way, one second covers about 5 units.
            rb->SetVelocity({5, 0});
            Steps(1);
        }
        return hero().transform().position().x;
    }
};

TEST_F(CrystalGate, SocketsFollowTheCrystalsCarried) {
    struct Row {
        const char* what;
        Sockets before;
        std::vector<int> visits;
        Sockets want;
        bool opens;
    };
    // The sockets in before are set by hand, which allows starts that no visit would produce. From
    // {0, 0, 1}, two crystals give {1, 1, 1}: sockets 0 and 1 light up and socket 2 is left alone,
    // not cleared.
    const Row rows[] = {
        {"two crystals light sockets 0 and 1", {0, 0, 0}, {2}, {1, 1, 0}, false},
        {"two crystals leave socket 2 as it was", {0, 0, 1}, {2}, {1, 1, 1}, false},
        {"one, then two", {0, 0, 0}, {1, 2}, {1, 1, 0}, false},
        {"two, then one hides nothing", {0, 0, 0}, {2, 1}, {1, 1, 0}, false},
        {"two, then three hides all and opens", {0, 0, 0}, {2, 3}, {0, 0, 0}, true},
        {"three at once", {1, 0, 1}, {3}, {0, 0, 0}, true},
        {"once open, fewer crystals light nothing", {0, 0, 0}, {3, 2}, {0, 0, 0}, true},
        {"once open, three again changes nothing", {0, 0, 0}, {3, 3}, {0, 0, 0}, true},
        {"none changes nothing", {1, 0, 0}, {0}, {1, 0, 0}, false},
        {"more than three changes nothing", {0, 0, 0}, {4}, {0, 0, 0}, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Each row needs a fresh level, since a gate opened by one row would stay open for the
        // next.
        Load();
        for (int i = 0; i < 3; ++i) Find("Gate/Socket" + std::to_string(i))->SetActive(r.before[size_t(i)]);
        for (int n : r.visits) Visit(n);
        EXPECT_EQ(Shown(), r.want);
        EXPECT_EQ(gate().activated, r.opens);
        EXPECT_EQ(gateAnim().enabled, r.opens) << "the animator is what opens the gate";
    }
}

TEST_F(CrystalGate, OnlyTheCharacterOpensIt) {
    Load();
    // Enough crystals to open the gate, so the result depends only on who enters the trigger.
    gm().crystalAmount = 3;
    GameObject& enemy = Intruder("Enemy");
    enemy.transform().SetPosition(kAtGate);
    Steps(2);
    // The stomp box alone inside the trigger, the character's capsule above it.
    MoveHeroTo(kAtGate + Vector3{0, 3.5f, 0});
    Steps(2);
    EXPECT_FALSE(gate().activated);
    EXPECT_FALSE(gateAnim().enabled);
}

TEST_F(CrystalGate, DoorBlocksUntilTheOpeningEnds) {
    Load();
    EXPECT_LT(PushThrough(1), 39.3f) << "closed: the door holds the character";
    // The animator has not been enabled yet but already reports its first state.
    EXPECT_EQ(gateAnim().CurrentState(), "closed");

    // The push left the character at the door, so it has to leave before the visit can count as a
    // new entry.
    MoveHeroTo(kAway);
    Visit(3);
    ASSERT_TRUE(gateAnim().enabled);
    Steps(10);
    EXPECT_EQ(gateAnim().CurrentState(), "opening");
    EXPECT_TRUE(door().enabled) << "still shut while the doors part";
    // The first check comes early in the opening; these further 40 steps, 0.8 seconds, must carry
    // it past the end.
    Steps(40);
    EXPECT_EQ(gateAnim().CurrentState(), "open");
    EXPECT_FALSE(door().enabled);
    // The same push from the same start stopped short of 39.3 while the door was shut.
    EXPECT_GT(PushThrough(1), 42.f) << "open: the way is clear";
}

// The whole road: the level's crystal is what the gate counts.
TEST_F(CrystalGate, APickedUpCrystalLightsTheFirstSocket) {
    Load();
    // The count must come from the pickup itself. Visit is not used here because it would
    // overwrite that count.
    MoveHeroTo(kCrystal);
    MoveHeroTo(kAtGate);
    EXPECT_EQ(Shown(), (Sockets{1, 0, 0}));
}

} // namespace
} // namespace ct::test
