#pragma once
// RenderSystem: the world draw pass of one scene (RenderOrder 0).
//
// After every OnFrame (AfterFrame) it updates the live FollowCameras. In
// Render it clears the screen to the main camera's background colour and draws
// every live Renderer2D that the camera sees, sorted by sorting layer, then
// orderInLayer, then scene order. Without a main camera nothing is drawn; the
// interface pass (a system with a higher RenderOrder) draws on top either way.
//
// It also tracks how far the game clock is between physics steps (the same
// bookkeeping as Time's step accumulator) to draw bodies smoothly.
//
// Its lists of cameras and renderers are found again only when the scene's
// structure changes (Scene::structureVersion), the cameras only in the root
// trees that changed, the renderers only when something is drawn; each use
// checks IsLive().
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/SceneSystem.h"
#include "platform/render/SortingLayers.h"

namespace ct {

class Scene;
class Graphics;
class Camera;
class Renderer2D;
class FollowCamera;
class GameObject;

class RenderSystem : public SceneSystem {
public:
    static constexpr int kRenderOrder = 0;

    /// `graphics` may be null (no window): then only cameras are updated.
    RenderSystem(Scene& scene, Graphics* graphics, SortingLayers layers);

    void BeforeFrame() override;
    void PhysicsStep(float dt) override;
    void AfterFrame() override;
    void Render() override;
    int RenderOrder() const override { return kRenderOrder; }
    /// Render(), leaving out the renderers `skip` names (a map leaves out the
    /// backdrops that ride on the camera).
    void Draw(const std::function<bool(const Renderer2D&)>& skip);

    /// 0..1: the part of a physics step the game clock has run past the last step.
    float InterpolationAlpha() const;
    Camera* MainCamera() const;
    const SortingLayers& sortingLayers() const { return layers_; }
    /// The live renderers in the order they are drawn (culling aside).
    std::vector<Renderer2D*> DrawOrder() const;

private:
    // The FollowCameras of one root object's tree, kept while its treeStamp holds.
    struct CameraPart {
        GameObject* root = nullptr;
        uint64_t stamp = 0;
        std::vector<FollowCamera*> cameras;
    };
    /// Brings followCameras_ up to date with the scene's structure.
    void ScanCameras();
    /// Brings renderers_ up to date; only drawing needs them.
    void ScanRenderers() const;

    Scene& scene_;
    Graphics* graphics_;
    SortingLayers layers_;
    float pending_ = 0;  // scaled seconds not yet taken by a physics step
    // Every FollowCamera and Renderer2D of the scene, live or not, in scene order.
    std::vector<FollowCamera*> followCameras_;
    std::vector<CameraPart> cameraParts_;  // in scene order of their roots
    uint64_t camerasVersion_ = 0;
    bool camerasScanned_ = false;
    mutable std::vector<Renderer2D*> renderers_;
    mutable uint64_t renderersVersion_ = 0;
    mutable bool renderersScanned_ = false;
};

} // namespace ct
