// The frame and step walks (Scene::RunHook) keep lists of the components that
// have the hook; they must call exactly what a walk over every object calls,
// in the same order, while hooks add, remove, show, hide and move things.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "support/TestEngine.h"

namespace ct {
namespace {

struct World;

// Has both hooks; what it does in them is the scenario's.
class Actor : public Behaviour {
public:
    World* world = nullptr;
    std::string id;
    void OnStart() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
};

// Has only OnStart: its start must still come from the walk that reaches it.
class Starter : public Behaviour {
public:
    World* world = nullptr;
    std::string id;
    void OnStart() override;
};

// Has only OnPhysicsStep.
class Stepper : public Behaviour {
public:
    World* world = nullptr;
    std::string id;
    void OnPhysicsStep() override;
};

struct World {
    std::unique_ptr<Engine> engine = test::MakeBareEngine();
    Scene* scene = nullptr;
    std::vector<std::string> log;
    int round = 0;
    bool listed = true;  // RunHook, or the plain walk over every object
    std::map<std::string, GameObject*> objects;
    std::map<std::string, Component*> parts;

    template <class T> T* Add(const std::string& object, const std::string& id, bool enabled = true) {
        T* c = objects.at(object)->AddComponent<T>();
        c->world = this;
        c->id = id;
        c->enabled = enabled;
        parts[id] = c;
        return c;
    }

    World() {
        scene = &engine->NewEmptyScene();
        for (const char* name : {"o0", "o1", "o2", "o3", "o4"}) objects[name] = &scene->CreateObject(name);
        Add<Actor>("o0", "a0");
        Add<Starter>("o0", "s0");
        Add<Actor>("o1", "a1");
        Add<Stepper>("o1", "p1");
        Add<Actor>("o2", "a2");
        Add<Actor>("o3", "a3");
        Add<Actor>("o4", "a4");
        Add<Actor>("o4", "b4");
        Add<Starter>("o4", "s4", false);
        Add<Actor>("o4", "c4", false);
    }

    void Hook(Component::Hook hook) {
        if (listed) {
            scene->RunHook(hook);
            return;
        }
        scene->ForEachLive([&](Component& c) {
            if (hook == Component::kFrameHook) c.OnFrame();
            else c.OnPhysicsStep();
        });
    }

    void Round() {
        ++round;
        log.push_back("-- " + std::to_string(round));
        Hook(Component::kPhysicsStepHook);
        Hook(Component::kFrameHook);
        scene->FlushDestroyed();
    }

    // What the hooks do, by round and by who runs them.
    void Act(const std::string& id, const char* hook) {
        log.push_back(id + ":" + hook);
        if (std::string(hook) != "frame") return;
        auto is = [&](int r, const char* who) { return round == r && id == who; };
        if (is(1, "a2")) {
            Add<Actor>("o1", "late-earlier");  // an object already passed: next round
            Add<Actor>("o3", "late-later");    // one still to come: this round
            Add<Actor>("o2", "late-same");     // its own object, after it: this round
        }
        if (is(2, "a1")) {
            objects["o5"] = &scene->CreateObject("o5");
            Add<Actor>("o5", "spawned");  // a new object: from the next round on
        }
        if (is(3, "a0")) {
            objects.at("o3")->SetActive(false);
            static_cast<Behaviour*>(parts.at("s4"))->SetEnabled(true);
            static_cast<Behaviour*>(parts.at("c4"))->SetEnabled(true);
        }
        if (is(4, "a4")) static_cast<Behaviour*>(parts.at("b4"))->SetEnabled(false);
        if (is(4, "a0")) objects.at("o3")->SetActive(true);
        if (is(5, "a1")) scene->Destroy(parts.at("a2"));  // at the end of the frame
        if (is(6, "a3")) objects.at("o3")->SetActive(false);
        if (is(7, "a0")) objects.at("o4")->transform().SetParent(&objects.at("o1")->transform(), false);
        if (is(8, "a0")) objects.at("o3")->SetActive(true);
        if (is(9, "a4")) scene->Destroy(objects.at("o4"));
    }
};

void Actor::OnStart() { world->log.push_back(id + ":start"); }
void Actor::OnFrame() { world->Act(id, "frame"); }
void Actor::OnPhysicsStep() { world->Act(id, "step"); }
void Starter::OnStart() { world->log.push_back(id + ":start"); }
void Stepper::OnPhysicsStep() { world->Act(id, "step"); }

std::vector<std::string> Play(bool listed) {
    World w;
    w.listed = listed;
    for (int i = 0; i < 12; ++i) w.Round();
    return w.log;
}

TEST(HookWalk, CallsWhatAWalkOverEveryObjectCallsWhileHooksChangeTheScene) {
    std::vector<std::string> plain = Play(false);
    std::vector<std::string> listed = Play(true);
    EXPECT_EQ(listed, plain);

    // And that is the order the engine promises.
    auto at = [&](const std::string& s) {
        auto it = std::find(plain.begin(), plain.end(), s);
        return it == plain.end() ? -1 : int(it - plain.begin());
    };
    auto inRound = [&](const std::string& call, int round) {
        int begin = at("-- " + std::to_string(round)), end = at("-- " + std::to_string(round + 1));
        for (int i = begin; i >= 0 && i < (end < 0 ? int(plain.size()) : end); ++i)
            if (plain[size_t(i)] == call) return true;
        return false;
    };
    EXPECT_TRUE(inRound("late-later:frame", 1)) << "added to a later object mid-frame: called that frame";
    EXPECT_TRUE(inRound("late-same:frame", 1)) << "added after the caller on its object: called that frame";
    EXPECT_FALSE(inRound("late-earlier:frame", 1));
    EXPECT_TRUE(inRound("late-earlier:frame", 2));
    EXPECT_FALSE(inRound("spawned:frame", 2)) << "a new object waits for the next frame";
    EXPECT_TRUE(inRound("spawned:frame", 3));
    EXPECT_TRUE(inRound("s4:start", 3)) << "enabled mid-frame: started by the walk";
    EXPECT_TRUE(inRound("c4:frame", 3));
    EXPECT_FALSE(inRound("a3:frame", 3)) << "hidden";
    EXPECT_TRUE(inRound("a3:frame", 4)) << "shown by an earlier object mid-frame: called that frame";
    EXPECT_FALSE(inRound("b4:frame", 4)) << "disabled by an earlier component of its object";
    EXPECT_TRUE(inRound("a2:frame", 5));
    EXPECT_FALSE(inRound("a2:frame", 6)) << "destroyed";
    EXPECT_FALSE(inRound("late-later:frame", 6)) << "its object hid itself before it";
    EXPECT_TRUE(inRound("a4:frame", 7));
    EXPECT_TRUE(inRound("a4:frame", 8)) << "moved under another object";
    EXPECT_FALSE(inRound("a4:frame", 10));
    EXPECT_TRUE(inRound("p1:step", 11));
}

TEST(HookWalk, ComponentsWithoutTheHookDropOutAfterItsFirstCall) {
    World w;
    w.Round();
    EXPECT_TRUE(w.parts.at("s0")->LacksHook(Component::kFrameHook));
    EXPECT_TRUE(w.parts.at("s0")->LacksHook(Component::kPhysicsStepHook));
    EXPECT_TRUE(w.parts.at("p1")->LacksHook(Component::kFrameHook));
    EXPECT_FALSE(w.parts.at("p1")->LacksHook(Component::kPhysicsStepHook));
    EXPECT_FALSE(w.parts.at("a0")->LacksHook(Component::kFrameHook));
    EXPECT_FALSE(w.parts.at("s4")->LacksHook(Component::kFrameHook)) << "disabled: never called, never known";
}

} // namespace
} // namespace ct
