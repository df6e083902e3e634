// The main loop under load: 500 dynamic bodies (boxes and circles) falling into
// a bowl, each carrying a small behaviour with per-frame and per-step work.
//
// Reported per frame (the benchmark's own time) and, as counters, the Box2D step
// alone and the whole physics step (sync, Box2D, write-back, events), both per
// physics step. "Falling" measures the first 10 s of game time from the drop;
// "Settled" the 10 s after 20 s more, once the pile rests in the bowl (it stays
// one awake island: its circles creep, and the nudges shake it).
#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/core/Behaviour.h"
#include "platform/core/CoreComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace ct {
namespace {

constexpr int kBodies = 500;
constexpr float kFrame = 1.f / 60.f;
constexpr int kFrames = 600;  // 10 s of game time

/// A typical small game script: caches its body, reads it every step, keeps a
/// running figure every frame; one in 25 nudges its body every 10 s.
class Wobbler : public Behaviour {
public:
    bool nudges = false;
    void OnStart() override { body_ = GetComponent<Rigidbody2D>(); }
    void OnPhysicsStep() override {
        Vector2 v = body_->velocity();
        speed_ = std::sqrt(v.x * v.x + v.y * v.y);
        if (nudges && ++steps_ % 500 == 0) body_->AddForce({0, 0.5f}, ForceMode2D::Impulse);
    }
    void OnFrame() override { height_ += transform().position().y * 1e-3f + speed_ * 1e-4f; }
    float height_ = 0;

private:
    Rigidbody2D* body_ = nullptr;
    float speed_ = 0;
    int steps_ = 0;
};

struct Rig {
    std::unique_ptr<Engine> engine;
    PhysicsWorld* world = nullptr;
};

Rig MakeRig() {
    Log::SetEcho(false);
    EngineOptions options;
    options.headless = true;
    Rig rig;
    rig.engine = std::make_unique<Engine>(options);
    InstallPhysics(*rig.engine);
    RegisterCoreComponents(rig.engine->types());
    RegisterPhysicsComponents(rig.engine->types());
    Scene& scene = rig.engine->NewEmptyScene("Bench");
    rig.world = scene.System<PhysicsWorld>();

    // A half-circle bowl of radius 15 with its bottom at y = 0.
    GameObject& bowl = scene.CreateObject("Bowl");
    auto* edge = bowl.AddComponent<EdgeCollider2D>();
    edge->points.clear();
    for (int deg = 180; deg <= 360; deg += 6) {
        float a = float(deg) * math::Deg2Rad;
        edge->points.push_back({15 * std::cos(a), 15 + 15 * std::sin(a)});
    }

    for (int i = 0; i < kBodies; ++i) {
        GameObject& o = scene.CreateObject("Body");
        int col = i % 25, row = i / 25;
        o.transform().SetPosition({-12 + col * 1.0f + (row % 2) * 0.3f, 18 + row * 1.0f});
        o.AddComponent<Rigidbody2D>();
        if (i % 2) o.AddComponent<CircleCollider2D>()->radius = 0.35f;
        else o.AddComponent<BoxCollider2D>()->size = {0.7f, 0.6f};
        o.AddComponent<Wobbler>()->nudges = i % 25 == 0;
    }
    return rig;
}

void RunFrames(benchmark::State& state, bool settleFirst) {
    Rig rig = MakeRig();
    if (settleFirst) rig.engine->Advance(60 * 20, kFrame);
    const uint64_t steps0 = rig.world->stepCount();
    const double box2d0 = rig.world->totalStepSeconds();
    const double physics0 = rig.world->totalPhysicsStepSeconds();
    int frames = 0;
    for (auto _ : state) {
        rig.engine->Frame(kFrame);
        ++frames;
    }
    const double steps = double(rig.world->stepCount() - steps0);
    state.counters["box2d_step_ms"] = (rig.world->totalStepSeconds() - box2d0) * 1e3 / steps;
    state.counters["physics_step_ms"] = (rig.world->totalPhysicsStepSeconds() - physics0) * 1e3 / steps;
    state.counters["steps_per_frame"] = steps / frames;
    state.counters["touching_pairs"] = double(rig.world->touchingPairs());
    int awake = 0;
    for (Rigidbody2D* rb : rig.engine->activeScene()->FindComponents<Rigidbody2D>()) awake += rb->IsAwake();
    state.counters["awake_bodies"] = awake;
}

void BM_FrameLoop_Falling(benchmark::State& state) { RunFrames(state, false); }
void BM_FrameLoop_Settled(benchmark::State& state) { RunFrames(state, true); }

BENCHMARK(BM_FrameLoop_Falling)->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameLoop_Settled)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ct

BENCHMARK_MAIN();
