#include "platform/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/core/Log.h"

namespace ct {

Engine::Engine(EngineOptions options)
    : options_(std::move(options)), random_(options_.seed), scheduler_(time_) {
    assets_.SetRoots(options_.assetRoots);
}

Engine::~Engine() {
    // Components may reach services and the scheduler while they are removed.
    if (scene_) scene_->Unload();
    scene_.reset();
    scheduler_.Clear();
    services_.clear();
}

void Engine::AddService(std::unique_ptr<EngineService> service) { services_.push_back(std::move(service)); }

void Engine::AddSceneSystem(std::function<std::unique_ptr<SceneSystem>(Scene&)> factory) {
    systemFactories_.push_back(std::move(factory));
}

void Engine::InstallSystems(Scene& scene) {
    for (auto& f : systemFactories_)
        if (auto s = f(scene)) scene.AddSystem(std::move(s));
}

void Engine::LoadScene(const std::string& name) {
    pendingScene_ = name;
    pendingIndex_ = -1;
    hasPending_ = true;
}

void Engine::LoadScene(int buildIndex) {
    pendingScene_.clear();
    pendingIndex_ = buildIndex;
    hasPending_ = true;
}

bool Engine::LoadSceneNow(const std::string& name, std::string& error) {
    return Load(name, project_.BuildIndex(name), error);
}

bool Engine::Load(const std::string& name, int buildIndex, std::string& error) {
    if (!factory_) {
        error = "no scene factory installed";
        return false;
    }
    // A scene is named, never reached by a path: "../prefabs/Player0" must not
    // load a prefab as a scene, nor any file outside the scenes folders. (Names
    // outside the build list stay loadable: test and debugging scenes live in
    // extra asset folders.)
    bool plain = !name.empty() && name[0] != '.' &&
                 name.find_first_of(std::string("/\\:\0", 4)) == std::string::npos;
    if (!plain) {
        error = "\"" + name + "\" is not a scene name (scene names are plain names from the build list, not paths)";
        return false;
    }

    // Build the new scene beside the old one so that a bad file keeps the game where it was.
    auto next = std::make_unique<Scene>(*this, name, buildIndex);
    InstallSystems(*next);
    std::unique_ptr<Scene> old = std::move(scene_);
    scene_ = std::move(next);
    scene_->BeginBuilding();
    bool ok = factory_->BuildScene(*scene_, name, error);
    while (scene_->building()) scene_->FinishBuilding();
    if (!ok) {
        scene_->Unload();
        scene_ = std::move(old);
        return false;
    }
    // Nothing of the old scene survives: its objects, calls and routines go.
    if (old) old->Unload();
    old.reset();
    scheduler_.Clear();
    scene_->RunCreationAll();
    for (auto& s : services_) s->SceneLoaded(*scene_);
    return true;
}

Scene& Engine::NewEmptyScene(const std::string& name, int buildIndex) {
    if (scene_) scene_->Unload();
    scene_.reset();
    scheduler_.Clear();
    scene_ = std::make_unique<Scene>(*this, name, buildIndex);
    InstallSystems(*scene_);
    return *scene_;
}

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

} // namespace

void Engine::RenderScene() {
    if (!scene_) return;
    std::vector<SceneSystem*> order;
    for (auto& sys : scene_->systems()) order.push_back(sys.get());
    std::stable_sort(order.begin(), order.end(),
                     [](SceneSystem* a, SceneSystem* b) { return a->RenderOrder() < b->RenderOrder(); });
    for (SceneSystem* sys : order) {
        Clock::time_point t = Clock::now();
        sys->Render();
        (sys->IsInterface() ? stats_.interface : stats_.draw) += SecondsSince(t);
    }
    stats_.drawn = true;
}

void Engine::Frame(float realDelta) {
    stats_ = {};
    Clock::time_point frameStart = Clock::now();
    double interfaceTime = 0;
    for (auto& s : services_) s->BeginFrame(*this);
    time_.BeginFrame(realDelta);
    Scene* scene = scene_.get();
    if (scene) {
        for (auto& sys : scene->systems()) {
            // Only the interface's share is counted apart; the rest is simulation.
            if (!sys->IsInterface()) {
                sys->BeforeFrame();
                continue;
            }
            Clock::time_point t = Clock::now();
            sys->BeforeFrame();
            interfaceTime += SecondsSince(t);
        }

        int steps = time_.TakeDueSteps();
        for (int i = 0; i < steps; ++i) {
            scene->RunStarts();
            time_.BeginStep();
            scene->RunHook(Component::kPhysicsStepHook);
            for (auto& sys : scene->systems()) sys->PhysicsStep(Time::kFixedDeltaTime);
            time_.EndStep();
        }

        scene->RunStarts();
        scene->RunHook(Component::kFrameHook);
        for (auto& sys : scene->systems()) sys->AfterFrame();

        scheduler_.RunDue();
        scene->FlushDestroyed();
    }

    bool loaded = false;
    if (hasPending_) {
        hasPending_ = false;
        loaded = true;
        std::string name = pendingScene_;
        int index = pendingIndex_;
        if (name.empty()) {
            if (index >= 0 && size_t(index) < project_.scenes().size()) name = project_.scenes()[size_t(index)];
        } else {
            index = project_.BuildIndex(name);
        }
        std::string error;
        if (name.empty()) error = "no scene at build index " + std::to_string(pendingIndex_);
        if (!name.empty() && Load(name, index, error)) error.clear();
        if (!error.empty()) {
            // A player must never be left in front of a transition overlay for
            // good: back to the start scene (the old one stays if that fails too).
            lastLoadError_ = error;
            const std::string& start = project_.startScene();
            bool fallBack = !start.empty() && start != name;
            Log::Error("LoadScene: " + error + (fallBack ? "; back to \"" + start + "\"" : ""));
            std::string again;
            if (fallBack && !Load(start, project_.BuildIndex(start), again)) Log::Error("LoadScene: " + again);
        }
    }
    stats_.simulation = SecondsSince(frameStart) - interfaceTime;
    stats_.interface = interfaceTime;

    if (drawEveryFrame_ && !loaded) RenderScene();
    Clock::time_point presentStart = Clock::now();
    for (auto& s : services_) s->EndFrame(*this);
    stats_.present = SecondsSince(presentStart);
    lastStats_ = stats_;
}

void Engine::Advance(int count, float dt) {
    for (int i = 0; i < count && !quit_; ++i) {
        if (pacing_) {
            auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(dt));
            Clock::time_point now = Clock::now();
            // Idle between commands, or far behind: start afresh rather than rush.
            if (paceDeadline_ + step < now) paceDeadline_ = now;
            std::this_thread::sleep_until(paceDeadline_);
            paceDeadline_ += step;
        }
        Frame(dt);
    }
}

void Engine::AdvanceSeconds(float seconds, float dt) {
    int frames = int(seconds / dt + 0.5f);
    Advance(frames, dt);
}

void Engine::Run() {
    Clock::time_point last = Clock::now();
    Clock::time_point deadline = last;
    while (!quit_) {
        Clock::time_point now = Clock::now();
        float dt = float(std::chrono::duration<double>(now - last).count());
        last = now;
        Frame(dt);
        int cap = time_.TargetFrameRate();
        if (cap <= 0) {
            deadline = Clock::now();
            continue;
        }
        // The next frame is due one period after this one was due, not after it
        // ended: sleeps that overshoot are made up, so 60 means 60.
        auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / cap));
        deadline += period;
        Clock::time_point after = Clock::now();
        // Far behind (a stall, a slow load): start afresh rather than rush to catch up.
        if (after > deadline + period) deadline = after;
        else std::this_thread::sleep_until(deadline);
    }
}

} // namespace ct
