// Order and conditions of the engine's hook calls.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "support/TestEngine.h"

namespace ct {
namespace {

// Records hook calls as "id:hook" entries in a shared log, and the tests compare positions in that
// log to check order. Counters on the component cover what the log leaves out, such as repeated
// frames. Each test builds a small scene, moves the engine on by frames or seconds, and then looks
// at the log, the counters or Ref handles. Scenes put together between BeginBuilding and
// FinishBuilding get their creation hooks only from a later explicit call.
class Recorder : public Behaviour {
public:
    test::HookLog* log = nullptr;
    std::string id;
    int frames = 0, steps = 0, creates = 0;
    // Lets a test choose what Mark does, while Mark itself stays a plain member function that
    // Invoke can take.
    std::function<void()> onMark;
    void Mark() { if (onMark) onMark(); }
    void Note(const char* hook) { if (log) log->calls.push_back(id + ":" + hook); }
    void OnCreate() override { ++creates; Note("create"); }
    void OnStart() override { Note("start"); }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    // Counts every call but logs only the first, which is the one the order checks need.
    void OnFrame() override { if (!frames++) Note("frame"); }
    void OnPhysicsStep() override { if (!steps++) Note("step"); }
    void OnRemove() override { Note("remove"); }
};

struct LifecycleTest : ::testing::Test {
    test::HookLog log;  // outlives the engine, whose teardown still records OnRemove
    std::unique_ptr<Engine> engine = test::MakeBareEngine();

    // The log is attached only after AddComponent returns. On a live object OnCreate has already
    // run by then and leaves no entry, so such tests use the creates counter; during building the
    // hooks come later and are logged.
    Recorder* Add(GameObject& o, const std::string& id) {
        auto* r = o.AddComponent<Recorder>();
        r->log = &log;
        r->id = id;
        return r;
    }
};

TEST_F(LifecycleTest, SceneLoadCreatesEverythingBeforeAnyStartAndStartsBeforeFirstStep) {
    Scene& s = engine->NewEmptyScene();
    s.BeginBuilding();
    GameObject& a = s.CreateObject("a");
    GameObject& b = s.CreateObject("b");
    GameObject& child = s.CreateObject("child", &a.transform());
    Add(a, "a");
    Add(b, "b");
    Add(child, "child");
    s.FinishBuilding();
    EXPECT_TRUE(log.calls.empty()) << "no hook may run while the scene is being built";
    s.RunCreationAll();
    // The order checks need a step as well as a frame, so this one frame must be long enough to
    // include a physics step.
    engine->Frame(1.f / 50.f);

    int lastCreate = std::max({log.IndexOf("a:create"), log.IndexOf("b:create"), log.IndexOf("child:create")});
    int firstStart = std::min({log.IndexOf("a:start"), log.IndexOf("b:start"), log.IndexOf("child:start")});
    // Taking the smallest index means a single negative one, from any of the three objects, stops
    // the test.
    ASSERT_GE(firstStart, 0);
    EXPECT_LT(lastCreate, firstStart);
    for (const char* id : {"a", "b", "child"}) {
        std::string n = id;
        EXPECT_LT(log.IndexOf(n + ":start"), log.IndexOf(n + ":step")) << n;
        EXPECT_LT(log.IndexOf(n + ":step"), log.IndexOf(n + ":frame")) << n << ": physics runs before the frame";
    }
}

TEST_F(LifecycleTest, ObjectAddedAtRunTimeIsCreatedAtOnceAndStartedBeforeItsFirstFrame) {
    Scene& s = engine->NewEmptyScene();
    engine->Frame(1 / 60.f);
    GameObject& o = s.CreateObject("late");
    Recorder* r = Add(o, "late");
    EXPECT_EQ(r->creates, 1) << "OnCreate runs inside AddComponent on a live object";
    EXPECT_FALSE(r->started());
    engine->Frame(1 / 60.f);
    EXPECT_LT(log.IndexOf("late:start"), log.IndexOf("late:frame"));
}

TEST_F(LifecycleTest, HiddenObjectIsCreatedWhenFirstShown) {
    Scene& s = engine->NewEmptyScene();
    s.BeginBuilding();
    GameObject& parent = s.CreateObject("parent");
    GameObject& hidden = s.CreateObject("hidden", &parent.transform());
    hidden.SetActive(false);
    Recorder* r = Add(hidden, "hidden");
    s.FinishBuilding();
    s.RunCreationAll();
    engine->Advance(3);
    EXPECT_FALSE(log.Has("hidden:create"));
    EXPECT_EQ(r->frames, 0);

    // Creation happens inside this call, before any frame; the start waits for the next frame.
    hidden.SetActive(true);
    EXPECT_TRUE(log.Has("hidden:create"));
    engine->Frame(1 / 60.f);
    EXPECT_TRUE(log.Has("hidden:start"));
    EXPECT_EQ(r->frames, 1);

    // Hiding the parent hides the child: no frames, and OnDisable once.
    parent.SetActive(false);
    EXPECT_TRUE(log.Has("hidden:disable"));
    EXPECT_FALSE(hidden.activeInHierarchy());
    engine->Advance(2);
    EXPECT_EQ(r->frames, 1);
}

TEST_F(LifecycleTest, DisabledBehaviourIsCreatedButGetsNoFramesUntilEnabled) {
    Scene& s = engine->NewEmptyScene();
    GameObject& o = s.CreateObject("o");
    // Building mode holds back the creation hooks, so the component can be disabled before any of
    // them runs.
    s.BeginBuilding();
    Recorder* r = Add(o, "o");
    r->enabled = false;
    s.FinishBuilding();
    s.RunCreation(o);
    engine->Advance(3);
    EXPECT_TRUE(log.Has("o:create"));
    EXPECT_FALSE(log.Has("o:start"));
    EXPECT_EQ(r->frames, 0);
    r->SetEnabled(true);
    engine->Frame(1 / 60.f);
    EXPECT_TRUE(log.Has("o:start"));
    EXPECT_EQ(r->frames, 1);
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameWithChildren) {
    Scene& s = engine->NewEmptyScene();
    GameObject& parent = s.CreateObject("parent");
    GameObject& child = s.CreateObject("child", &parent.transform());
    GameObject& other = s.CreateObject("other");
    Add(parent, "parent");
    Recorder* c = Add(child, "child");
    Add(other, "other");
    Ref<Recorder> childRef(c);
    Ref<GameObject> parentRef(&parent);
    engine->Frame(1 / 60.f);

    s.Destroy(&parent);
    // Destroying the parent marks the child at once, although both remain until the frame ends.
    EXPECT_TRUE(child.destroyed());
    EXPECT_TRUE(childRef) << "still there until the end of the frame";
    // Copied now because the next frame removes the component, and c must not be used after that.
    int framesBefore = c->frames;
    engine->Frame(1 / 60.f);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(parentRef);
    EXPECT_EQ(framesBefore, 1);
    EXPECT_TRUE(log.Has("parent:remove"));
    EXPECT_TRUE(log.Has("child:remove"));
    EXPECT_FALSE(log.Has("other:remove"));
    // Three objects were made, and the parent took its child with it, so only "other" remains.
    EXPECT_EQ(s.objects().size(), 1u);
}

TEST_F(LifecycleTest, DelayedDestroyAndComponentDestroy) {
    Scene& s = engine->NewEmptyScene();
    GameObject& o = s.CreateObject("o");
    Recorder* r = Add(o, "o");
    Ref<GameObject> ref(&o);
    s.Destroy(&o, 1.0f);
    engine->AdvanceSeconds(0.9f);
    EXPECT_TRUE(ref);
    // 0.9 + 0.2 = 1.1 seconds in total, past the delay of 1.0; after 0.9 the object had to be
    // there still.
    engine->AdvanceSeconds(0.2f);
    EXPECT_FALSE(ref);

    GameObject& p = s.CreateObject("p");
    // The first recorder went away with its object, so the pointer is reused for a new one.
    r = Add(p, "p");
    s.Destroy(r);
    engine->Frame(1 / 60.f);
    EXPECT_EQ(p.GetComponent<Recorder>(), nullptr);
    EXPECT_TRUE(log.Has("p:remove"));
}

TEST_F(LifecycleTest, SceneChangeRemovesEverythingAndDropsPendingCalls) {
    Scene& s = engine->NewEmptyScene("first");
    GameObject& o = s.CreateObject("o");
    Recorder* r = Add(o, "o");
    int fired = 0;
    r->Invoke(&Recorder::Mark, 0.5f);
    r->onMark = [&] { ++fired; };
    // The scene changes before any time has passed, so the call due at 0.5 seconds is still
    // waiting. The full second that follows would fire it if it had survived.
    engine->NewEmptyScene("second");
    EXPECT_TRUE(log.Has("o:remove"));
    engine->AdvanceSeconds(1.f);
    EXPECT_EQ(fired, 0);
}

} // namespace
} // namespace ct
