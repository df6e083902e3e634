// Activation zones: which set is shown after each passage, objects listed in
// both sets, empty entries, and a real passage through the zone prefab.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mechanisms/SpawnerPerformance.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/PrefabScene.h"

namespace ct::test {
namespace {

/// Counts the physics steps it is given.
class StepCounter : public Behaviour {
public:
    int steps = 0;
    void OnPhysicsStep() override { ++steps; }
};

// Fixture with one zone at the origin, three shown objects behind it, three hidden ones ahead, and
// one object listed in both sets. Tests pass the zone either by calling its trigger hook directly
// or by stepping a body through its triggers.
class ActivationZone : public PrefabScene {
protected:
    void SetUp() override {
        PrefabScene::SetUp();
        zone = &Spawn("prefabs/mechanisms/ActivationZone.json", {0, 0});
        sp = zone->GetComponent<SpawnerPerformance>();
        for (int i = 0; i < 3; ++i) behind.push_back(&scene->CreateObject("Behind" + std::to_string(i)));
        for (int i = 0; i < 3; ++i) {
            ahead.push_back(&scene->CreateObject("Ahead" + std::to_string(i)));
            // The set ahead starts hidden, so the first forward passage has a visible effect on
            // both sets.
            ahead.back()->SetActive(false);
        }
        both = &scene->CreateObject("Both");
        // Null entries come first, last and alone across these lists, so a passage has to skip
        // them wherever they stand and still reach the entries after them.
        sp->hiddenObjects.enemys = {behind[0], nullptr};
        sp->hiddenObjects.fruits = {behind[1]};
        sp->hiddenObjects.traps = {nullptr, behind[2], both};
        // "Both" is also in the hidden set's traps, so its state after a passage shows which set
        // was applied last.
        sp->showingObjects.enemys = {ahead[0], both};
        sp->showingObjects.fruits = {nullptr};
        sp->showingObjects.traps = {ahead[1], ahead[2], nullptr};
        hero = &scene->CreateObject("Hero");
        hero->SetTag("Player");
        heroBox = hero->AddComponent<BoxCollider2D>();
        // Parked far from the zone, so no physics contact adds a passage of its own.
        hero->transform().SetPosition({50, 50, 0});
        Steps(1);
    }
    // Compares each object's own flag and stops at the first mismatch. Entries must not be null;
    // an empty list passes.
    bool AllShown(const std::vector<GameObject*>& v, bool shown) const {
        for (GameObject* o : v)
            if (o->activeSelf() != shown) return false;
        return true;
    }
    // Makes one passage without a physics step, wherever the hero stands.
    void Pass() { sp->OnTriggerEnter(*heroBox); }

    GameObject* zone = nullptr;
    SpawnerPerformance* sp = nullptr;
    std::vector<GameObject*> behind, ahead;
    GameObject* both = nullptr;
    GameObject* hero = nullptr;
    BoxCollider2D* heroBox = nullptr;
};

TEST_F(ActivationZone, EachPassageSwapsTheSetsAndTheColliders) {
    GameObject& back = zone->transform().Find("Back")->gameObject();
    GameObject& front = zone->transform().Find("Ahead")->gameObject();
    struct Row {
        bool behindShown, aheadShown, bothShown, backShown, nextForward;
        const char* logged;
    };
    const Row rows[] = {
        {false, true, true, true, false, "True"},   // forward: the showing set is applied second
        {true, false, false, false, true, "False"},  // back: both sets restored, "Both" hidden
        {false, true, true, true, false, "True"},   // a third passage equals the first
    };
    for (const Row& r : rows) {
        // Drops earlier output; otherwise the "True" of the first row could satisfy the third.
        Log::TakeCaptured();
        Pass();
        EXPECT_TRUE(AllShown(behind, r.behindShown));
        EXPECT_TRUE(AllShown(ahead, r.aheadShown));
        EXPECT_EQ(both->activeSelf(), r.bothShown);
        EXPECT_EQ(back.activeSelf(), r.backShown);
        // Just one of the two children is active after each passage: "Back" after going forward,
        // "Ahead" after going back.
        EXPECT_EQ(front.activeSelf(), !r.backShown);
        EXPECT_EQ(sp->isHidePreveousPeace, r.nextForward);
        EXPECT_TRUE(Log::CapturedContains(r.logged));
    }
}

TEST_F(ActivationZone, OnlyTheCharacterPassesIt) {
    // Has a collider but is never tagged "Player", so the hook must leave both the sets and the
    // direction flag alone.
    GameObject& crate = scene->CreateObject("Crate");
    auto* box = crate.AddComponent<BoxCollider2D>();
    sp->OnTriggerEnter(*box);
    EXPECT_TRUE(AllShown(behind, true));
    EXPECT_TRUE(sp->isHidePreveousPeace);
}

TEST_F(ActivationZone, WalkingThroughAndBackRestoresTheFirstSetAndHiddenObjectsGetNoHooks) {
    // A walker through the zone's own triggers.
    auto* rb = hero->AddComponent<Rigidbody2D>();
    rb->gravityScale = 0;
    // With the offset of half its height, the box spans y 0 to 1.6 above the hero's position.
    heroBox->size = {0.8f, 1.6f};
    heroBox->offset = {0, 0.8f};
    auto walk = [&](float from, float to) {
        // At 0.1 a step the 0.8 wide box overlaps its previous place, so it cannot skip over a
        // trigger.
        const float dx = from < to ? 0.1f : -0.1f;
        for (float x = from; (dx > 0) ? x <= to : x >= to; x += dx) {
            hero->transform().SetPosition({x, 0, 0});
            Steps(1);
        }
    };
    StepCounter* waiting = ahead[0]->AddComponent<StepCounter>();
    Steps(10);
    EXPECT_EQ(waiting->steps, 0) << "a hidden object costs no hook calls";
    walk(-4, 4);
    EXPECT_GT(waiting->steps, 0);
    EXPECT_TRUE(AllShown(behind, false));
    EXPECT_TRUE(AllShown(ahead, true));
    walk(4, 6);  // on past it: nothing more
    EXPECT_FALSE(sp->isHidePreveousPeace);
    walk(6, -4);
    EXPECT_TRUE(AllShown(behind, true));
    EXPECT_TRUE(AllShown(ahead, false));
    // The exception to the restoring: "Both" began shown but ends hidden.
    EXPECT_FALSE(both->activeSelf());
    EXPECT_TRUE(sp->isHidePreveousPeace);
    // A second trigger firing on the way out would flip the flag to false again.
    walk(-4, -6);
    EXPECT_TRUE(sp->isHidePreveousPeace) << "the way back was one passage";
}

} // namespace
} // namespace ct::test
