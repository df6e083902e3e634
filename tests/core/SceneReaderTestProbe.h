/*
 * Supplies a component whose reflected fields cover the kinds of value a scene file can hold, and
 * an engine set up to read such files. MakeReaderEngine registers both component types and loads
 * the game's project settings, after which the scene reader fills the fields through the names
 * given in Reflect. As the hooks run, they append to the record behind the static log pointer, so
 * a test must set that pointer before it loads a scene and clear it before the record dies.
 */
#pragma once
// A test component with a field of every codec's type, shared by the scene
// reader, copy and codec tests. It records its hooks into `Probe::log`.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/CoreAssets.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneReader.h"
#include "platform/core/Transform.h"
#include "support/TestEngine.h"

namespace ct::test {

enum class ProbeMode { Idle, Patrol, Chase };

class Probe : public Behaviour {
public:
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    Vector2 v2;
    Vector3 v3;
    Color color;
    Quaternion rot;
    LayerMask mask;
    Ref<GameObject> target;
    Ref<Probe> peer;
    Transform* point = nullptr;
    Template spawn;
    EventList onHit;
    std::vector<float> numbers;
    std::vector<Ref<GameObject>> list;
    ProbeMode mode = ProbeMode::Idle;

    int hits = 0;
    // What OnCreate saw: fields must be set and the object placed by then.
    bool sawPeerLabel = false;
    Vector3 createdAt;

    // Shared by all probes, derived ones included. While it is null the hooks still run but record
    // nothing.
    static inline HookLog* log = nullptr;

    void Hit() { ++hits; }
    void Add(int n) { count += n; }
    void Aim(GameObject* o) { target = o; }

    void OnCreate() override {
        // True only if the reference is resolved and the peer's own label is already set, so it
        // shows whether all objects were filled in before the first hook.
        sawPeerLabel = peer && !peer->label.empty();
        createdAt = transform().position();
        Note("create");
    }
    void OnStart() override { Note("start"); }
    void Note(const char* hook) {
        // Entries read "a:create", with the label first. A hook that ran before the label was set
        // would leave ":create", which no test looks for.
        if (log) log->calls.push_back(label + ":" + hook);
    }

    static void Reflect(TypeBuilder<Probe>& t) {
        t.Field("count", &Probe::count)
            .Field("speed", &Probe::speed)
            .Field("flag", &Probe::flag)
            .Field("label", &Probe::label)
            .Field("v2", &Probe::v2)
            .Field("v3", &Probe::v3)
            .Field("color", &Probe::color)
            .Field("rot", &Probe::rot)
            .Field("mask", &Probe::mask)
            .Field("target", &Probe::target)
            .Field("peer", &Probe::peer)
            .Field("point", &Probe::point)
            .Field("spawn", &Probe::spawn)
            .Field("onHit", &Probe::onHit)
            .Field("numbers", &Probe::numbers)
            .Field("list", &Probe::list)
            .Enum("mode", &Probe::mode, {"Idle", "Patrol", "Chase"})
            .Operation("Hit", &Probe::Hit)
            .Operation("Add", &Probe::Add)
            .Operation("Aim", &Probe::Aim);
    }
};

class SubProbe : public Probe {
public:
    float extra = 0;
    // Lists only the added field. The inherited ones come from naming "Probe" as the base when the
    // type is registered.
    static void Reflect(TypeBuilder<SubProbe>& t) { t.Field("extra", &SubProbe::extra); }
};

/// An engine reading the reader fixtures (or `roots`), with the game's project settings.
inline std::unique_ptr<Engine> MakeReaderEngine(std::vector<std::string> roots = {}) {
    EngineOptions o;
    o.headless = true;
    o.seed = 1;
    o.assetRoots = std::move(roots);
    // Added after the caller's folders, so a test's own files are searched before the fixtures,
    // and the game's assets come last.
    o.assetRoots.push_back(CT_TEST_FIXTURE_DIR "/reader");
    o.assetRoots.push_back(CT_ASSET_DIR);
    auto engine = std::make_unique<Engine>(o);
    RegisterCoreAssets(engine->assets());
    engine->SetSceneFactory(std::make_unique<SceneReader>());
    engine->types().Register<Probe>("Probe");
    engine->types().Register<SubProbe>("SubProbe", "Probe");
    std::string text, error;
    // Reports a failure without stopping, since a function that returns a value cannot use ASSERT.
    // The engine is returned either way.
    if (!engine->assets().ReadText("project.json", text, error) || !engine->project().Parse(text, "project.json", error))
        ADD_FAILURE() << error;
    return engine;
}

} // namespace ct::test
