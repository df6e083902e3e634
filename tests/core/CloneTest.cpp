// Copies of scene objects and prefabs: every field copied, references inside the
// copy pointing into it, creation after placement.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "SceneReaderTestProbe.h"

namespace ct {
namespace {

using test::Probe;
using test::SubProbe;

// Spawns copies of scene objects and prefabs and checks what the copies contain and when their
// hooks run. Each test makes an engine, loads or creates a scene, spawns from it and then compares
// the copy with its source. Probe components carry the plain values, references and event lists to
// compare, and report their hooks to a log owned by the fixture. The log is reached through a
// static pointer, so it has to be set before a scene is loaded and has to outlive the engine.
struct CloneTest : ::testing::Test {
    std::unique_ptr<Engine> engine = test::MakeReaderEngine();
    test::HookLog hooks;

    void SetUp() override { Probe::log = &hooks; }
    void TearDown() override {
        // The engine goes first, while the log is still attached. Left to the destructor, the
        // order would be wrong: members are destroyed in reverse, so the log would go before the
        // engine.
        engine.reset();
        Probe::log = nullptr;
    }
    // Loads a scene and runs one frame, because starts wait for a frame. The tests thus begin with
    // a scene that is already running.
    Scene& Load(const std::string& name) {
        std::string error;
        EXPECT_TRUE(engine->LoadSceneNow(name, error)) << error;
        engine->Frame(1.f / 60.f);
        return *engine->activeScene();
    }
    // Throws instead of returning null, so callers can hold plain references; a wrong path ends
    // the test with the path in the message.
    GameObject& Find(const std::string& path) {
        GameObject* o = engine->activeScene()->Find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    Template SawTemplate() {
        std::string error;
        auto prefab = engine->assets().Load<Prefab>("prefabs/Saw.json", error);
        EXPECT_TRUE(prefab) << error;
        return Template(std::shared_ptr<const Prefab>(prefab));
    }
};

// Copies a three-level object whose references point both inside and outside it. A reference to
// something that was copied must move to the matching copy, and one to anything else must stay.
TEST_F(CloneTest, SceneObjectCopyPointsIntoItselfAndKeepsOutsideTargets) {
    Scene& scene = Load("CloneSource");
    GameObject& turret = Find("Turret");
    GameObject& barrel = Find("Turret/Barrel");
    GameObject& outside = Find("Outside");

    // The position given here replaces that of the source, while the scale and the children's
    // local positions come from the source.
    GameObject* copy = scene.Spawn(turret, {10, 0, 0});
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, &turret);
    // The child counts are asserted before each child is fetched by index.
    ASSERT_EQ(copy->ChildCount(), 1);
    GameObject& cBarrel = copy->Child(0);
    ASSERT_EQ(cBarrel.ChildCount(), 1);
    GameObject& cMuzzle = cBarrel.Child(0);

    // Object settings.
    EXPECT_EQ(copy->name, "Turret");
    EXPECT_EQ(copy->tag(), "Enemy");
    EXPECT_EQ(copy->layer(), 10);
    EXPECT_EQ(copy->transform().position(), Vector3(10, 0, 0));
    EXPECT_EQ(copy->transform().localScale(), Vector3(2, 2, 1));
    EXPECT_EQ(cBarrel.transform().localPosition(), Vector3(0.5f, 0, 0));
    EXPECT_TRUE(cBarrel.transform().IsMirrored());
    EXPECT_FALSE(cMuzzle.activeSelf());

    // Components, their flags and plain values.
    auto probes = copy->GetComponents<Probe>();
    ASSERT_EQ(probes.size(), 2u);
    Probe& main = *probes[0];
    EXPECT_EQ(main.label, "turret");
    EXPECT_EQ(main.count, 7);
    EXPECT_EQ(probes[1]->label, "second");
    auto* cSub = cBarrel.GetComponent<SubProbe>();
    ASSERT_NE(cSub, nullptr);
    EXPECT_FALSE(cSub->enabled);
    EXPECT_FLOAT_EQ(cSub->extra, 4.f);

    // References into the copied subtree go to the copies.
    EXPECT_EQ(main.target.get(), &cBarrel);
    EXPECT_EQ(main.peer.get(), cSub);
    EXPECT_EQ(main.point, &cBarrel.transform());
    // A field that holds something to spawn is redirected as well when it names an object inside
    // the copied tree.
    EXPECT_EQ(main.spawn.sceneObject(), &cBarrel);
    EXPECT_EQ(cSub->target.get(), copy);
    // Two components of the same class sit on the root, so looking the target up by class alone
    // would find the wrong one.
    EXPECT_EQ(cSub->peer.get(), probes[1]) << "the second Probe of the copy, not the first";
    ASSERT_EQ(main.list.size(), 2u);
    EXPECT_EQ(main.list[0].get(), &cBarrel);
    // ... and references out of it keep their targets.
    EXPECT_EQ(main.list[1].get(), &outside);
    EXPECT_EQ(probes[1]->target.get(), &outside);

    // Event lists: targets and reference arguments follow the copy too.
    ASSERT_EQ(main.onHit.calls.size(), 3u);
    main.onHit.Invoke();
    // The calls reach the copied barrel, and the object passed as an argument is the copied
    // muzzle. The outside object has no copy, so it receives its call itself.
    EXPECT_EQ(cSub->count, 2);
    EXPECT_EQ(cSub->target.get(), &cMuzzle);
    EXPECT_EQ(outside.GetComponent<Probe>()->hits, 1);
    EXPECT_EQ(barrel.GetComponent<SubProbe>()->count, 0) << "the original is untouched";
    EXPECT_EQ(barrel.GetComponent<SubProbe>()->target.get(), &turret);

    // Independent: changing the copy leaves the original alone.
    main.label = "changed";
    cBarrel.transform().SetLocalPosition({3, 3, 0});
    EXPECT_EQ(turret.GetComponent<Probe>()->label, "turret");
    EXPECT_EQ(barrel.transform().localPosition(), Vector3(0.5f, 0, 0));
}

TEST_F(CloneTest, PrefabCopiesAreIndependentAndPointIntoThemselves) {
    Scene& scene = engine->NewEmptyScene();
    Template saw = SawTemplate();
    GameObject* a = scene.Spawn(saw, {1, 0, 0});
    GameObject* b = scene.Spawn(saw, {-1, 0, 0});
    // Both must exist before their children and components are used.
    ASSERT_TRUE(a && b);
    ASSERT_NE(a, b);
    GameObject& bladeA = a->Child(0);
    GameObject& bladeB = b->Child(0);
    Probe& rootA = *a->GetComponent<Probe>();
    Probe& rootB = *b->GetComponent<Probe>();
    EXPECT_EQ(rootA.target.get(), &bladeA);
    EXPECT_EQ(rootB.target.get(), &bladeB);
    // References also work upwards: a blade points at the root of its own copy.
    EXPECT_EQ(bladeB.GetComponent<Probe>()->target.get(), b);

    rootA.onHit.Invoke();
    // Had the two copies shared an event target, the hit would have shown on the other blade or
    // not on this one.
    EXPECT_EQ(bladeA.GetComponent<Probe>()->hits, 1);
    EXPECT_EQ(bladeB.GetComponent<Probe>()->hits, 0);
    bladeA.GetComponent<Probe>()->label = "dull";
    EXPECT_EQ(bladeB.GetComponent<Probe>()->label, "blade");

    // A copy of a copy built from a prefab works the same way.
    GameObject* c = scene.Spawn(*a, {5, 5, 0});
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetComponent<Probe>()->target.get(), &c->Child(0));
}

TEST_F(CloneTest, CopyIsCreatedAfterPlacementWithEveryFieldSet) {
    Scene& scene = Load("CloneSource");
    // Loading has already logged hooks under the same names. Without clearing them, the checks for
    // hooks that ran could pass on the originals, and those for hooks that did not run could fail.
    hooks.calls.clear();
    GameObject* copy = scene.Spawn(Find("Turret"), {10, 0, 0});
    ASSERT_NE(copy, nullptr);
    Probe& main = *copy->GetComponent<Probe>();
    EXPECT_TRUE(main.created());
    // The probe notes its position while it is being created, so this shows where the copy stood
    // at that moment and not where it stands now.
    EXPECT_EQ(main.createdAt, Vector3(10, 0, 0)) << "OnCreate ran before the copy was placed";
    EXPECT_TRUE(main.sawPeerLabel) << "OnCreate ran before the fields were set";
    EXPECT_TRUE(hooks.Has("barrel:create")) << "a disabled behaviour is still created";
    EXPECT_FALSE(hooks.Has("muzzle:create")) << "the hidden child waits until it is shown";
    EXPECT_FALSE(hooks.Has("turret:start")) << "starts wait for the next frame";
    // The start runs in this frame and must come after the creation of the children, not just
    // after that of the object itself.
    engine->Frame(1.f / 60.f);
    EXPECT_GT(hooks.IndexOf("turret:start"), hooks.IndexOf("barrel:create"));

    GameObject* fromPrefab = scene.Spawn(SawTemplate(), {0, 7, 0});
    ASSERT_NE(fromPrefab, nullptr);
    // Spawning from a prefab must keep the same order: place, fill in the fields, then create.
    EXPECT_EQ(fromPrefab->GetComponent<Probe>()->createdAt, Vector3(0, 7, 0));
    EXPECT_TRUE(fromPrefab->GetComponent<Probe>()->sawPeerLabel);
}

// Has no registration here, which is the case the next test needs.
class Unlisted : public Behaviour {};

TEST_F(CloneTest, ComponentsOfUnregisteredClassesAreLeftOutAndLogged) {
    Scene& scene = engine->NewEmptyScene();
    GameObject& o = scene.CreateObject("Thing");
    o.AddComponent<Unlisted>();
    o.AddComponent<Probe>()->label = "kept";
    // Capturing around the spawn alone ties the logged message to this copy.
    Log::BeginCapture();
    GameObject* copy = scene.Spawn(o, {});
    Log::EndCapture();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<Unlisted>(), nullptr);
    // The class that cannot be copied must not stop the component added after it from being
    // copied.
    ASSERT_NE(copy->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(copy->GetComponent<Probe>()->label, "kept");
    EXPECT_TRUE(Log::CapturedContains("unregistered"));
}

} // namespace
} // namespace ct
