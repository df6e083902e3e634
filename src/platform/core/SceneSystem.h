#pragma once
// SceneSystem: a per-scene service of an engine layer (the physics world, the
// renderer's draw lists, the interface's pointer router). The engine creates one
// of each registered kind for every scene it loads and frees them with the scene.
namespace ct {

class Scene;

class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    /// Input has been read for this frame; before any physics step.
    virtual void BeforeFrame() {}
    /// One physics step of `dt` seconds, after every OnPhysicsStep of the step.
    virtual void PhysicsStep(float dt) { (void)dt; }
    /// After every OnFrame (animators advance here).
    virtual void AfterFrame() {}
    /// Drawing, in ascending order of `RenderOrder()`.
    virtual void Render() {}
    virtual int RenderOrder() const { return 0; }
    /// True for the interface's systems: their BeforeFrame and Render count as
    /// the frame's interface time in FrameStats, not simulation or drawing.
    virtual bool IsInterface() const { return false; }
};

/// EngineService: lives as long as the engine (window, audio device, store, input).
class Engine;
class EngineService {
public:
    virtual ~EngineService() = default;
    /// First thing in a frame: poll input, route pointer events.
    virtual void BeginFrame(Engine&) {}
    /// Last thing in a frame: present what was drawn.
    virtual void EndFrame(Engine&) {}
    /// A scene was built and its creation hooks ran.
    virtual void SceneLoaded(Scene&) {}
};

} // namespace ct
