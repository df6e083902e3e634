#pragma once
// Engine: the main loop, the active scene and the engine-wide services.
//
// One frame (Frame()), in this order:
//   1. services' BeginFrame: input events; interface pointer handlers run here.
//   2. physics: frame time x time scale is accumulated; for every whole 0.02 s
//      step that is due (at most 5): pending OnStart, OnPhysicsStep on every live
//      component, then each scene system's PhysicsStep (Box2D step, bodies to
//      transforms, contact events delivered).
//   3. pending OnStart, then OnFrame; then each system's AfterFrame.
//   4. delayed calls and routine waits that have come due.
//   5. objects destroyed this frame are freed; a requested scene load happens.
//   6. each system's Render (RenderScene), then services' EndFrame (present).
//      The frame that loaded a new scene draws nothing and presents nothing: the
//      screen keeps the old scene's last picture for that frame, and the new
//      scene's first picture (texture uploads, first layout) comes with the next
//      one, so that a scene switch is not one long frame.
// Everything runs on this one thread.
//
// Drawing can be switched off (SetDrawEveryFrame(false)): headless runs do, so
// that a replay costs simulation only; a screenshot then draws the current
// state on demand through RenderScene(). frameStats() says where the time went.
//
// Pacing: Run() and, when pacing is on (windowed console runs), Advance() keep
// frames on an accumulated deadline: frame n is due at start + n / rate, so a
// cap of 60 presents 60 frames a second, not 60 sleeps of whatever is left.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/AssetDatabase.h"
#include "platform/core/Project.h"
#include "platform/core/Random.h"
#include "platform/core/Reflection.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneFactory.h"
#include "platform/core/Scheduler.h"
#include "platform/core/FrameStats.h"
#include "platform/core/Time.h"

namespace ct {

struct EngineOptions {
    /// Folders searched for assets, first match wins (generated assets first).
    std::vector<std::string> assetRoots;
    bool headless = false;
    uint32_t seed = 12345;
    /// The device language as the platform reports it ("en", "ru", ...).
    std::string systemLanguage = "en";
};

class Engine {
public:
    explicit Engine(EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const EngineOptions& options() const { return options_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    Scheduler& scheduler() { return scheduler_; }
    TypeRegistry& types() { return types_; }
    AssetDatabase& assets() { return assets_; }
    Project& project() { return project_; }
    const std::string& systemLanguage() const { return options_.systemLanguage; }

    // Services and systems of the engine layers.
    void AddService(std::unique_ptr<EngineService> service);
    template <class T> T* Service() const;
    /// Every scene gets a fresh system from each factory, in the order added.
    void AddSceneSystem(std::function<std::unique_ptr<SceneSystem>(Scene&)> factory);
    void SetSceneFactory(std::unique_ptr<SceneFactory> factory) { factory_ = std::move(factory); }
    SceneFactory* sceneFactory() const { return factory_.get(); }

    // Scenes.
    Scene* activeScene() const { return scene_.get(); }
    /// Requests a load at the end of this frame, by name or build index. A load
    /// that fails (no such scene, a bad file) is logged and loads the project's
    /// start scene instead, so the game never stays behind a closing overlay.
    /// A name is a plain scene name ("Level_3"): one with a path separator, a
    /// ':' or a leading '.' is refused, so no load reaches outside the scenes
    /// folders.
    void LoadScene(const std::string& name);
    void LoadScene(int buildIndex);
    /// Loads at once (start-up, console, tests). False with `error` when the scene
    /// could not be built; the previous scene is then kept.
    bool LoadSceneNow(const std::string& name, std::string& error);
    /// Replaces the scene with an empty one (tests build their objects in code).
    Scene& NewEmptyScene(const std::string& name = "Test", int buildIndex = -1);
    /// The message of the last deferred load that failed (empty when none).
    const std::string& lastLoadError() const { return lastLoadError_; }

    /// Runs one frame that took `realDelta` seconds of real time.
    void Frame(float realDelta);
    /// Runs `count` frames of `dt` each (deterministic stepping). With pacing on,
    /// each frame waits for its deadline (the start plus n x dt of real time).
    void Advance(int count, float dt = 1.f / 60.f);
    /// Runs frames of `dt` until `seconds` of real time have passed.
    void AdvanceSeconds(float seconds, float dt = 1.f / 60.f);
    /// The real loop: frames paced by the clock and the frame-rate cap until Quit().
    void Run();
    void Quit() { quit_ = true; }

    /// Whether Frame() draws (true by default). Off, it skips every system's
    /// Render; RenderScene() still draws when asked (screenshots).
    void SetDrawEveryFrame(bool draw) { drawEveryFrame_ = draw; }
    bool drawEveryFrame() const { return drawEveryFrame_; }
    /// Every scene system's Render, in RenderOrder, timed into frameStats().
    /// Does nothing without a scene.
    void RenderScene();
    /// Advance() waits for real time between frames (windowed console runs).
    void SetPacing(bool pace) { pacing_ = pace; }
    /// The last whole frame's figures (the frame running now fills a fresh copy).
    const FrameStats& frameStats() const { return lastStats_; }
    /// The frame being run; services add to it (draw calls).
    FrameStats& currentFrameStats() { return stats_; }
    bool quitRequested() const { return quit_; }

private:
    bool Load(const std::string& name, int buildIndex, std::string& error);
    void InstallSystems(Scene& scene);

    EngineOptions options_;
    Time time_;
    Random random_;
    Scheduler scheduler_;
    TypeRegistry types_;
    AssetDatabase assets_;
    Project project_;
    std::vector<std::unique_ptr<EngineService>> services_;
    std::vector<std::function<std::unique_ptr<SceneSystem>(Scene&)>> systemFactories_;
    std::unique_ptr<SceneFactory> factory_;
    std::unique_ptr<Scene> scene_;
    std::string pendingScene_;
    int pendingIndex_ = -1;
    bool hasPending_ = false;
    std::string lastLoadError_;
    bool quit_ = false;
    bool drawEveryFrame_ = true;
    bool pacing_ = false;
    FrameStats stats_, lastStats_;
    std::chrono::steady_clock::time_point paceDeadline_;
};

template <class T> T* Engine::Service() const {
    for (const auto& s : services_)
        if (T* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
}

} // namespace ct
