#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/RootParts.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/FollowCamera.h"
#include "platform/render/Graphics.h"
#include "platform/render/Renderer2D.h"

namespace ct {

RenderSystem::RenderSystem(Scene& scene, Graphics* graphics, SortingLayers layers)
    : scene_(scene), graphics_(graphics), layers_(std::move(layers)) {}

void RenderSystem::BeforeFrame() {
    // Runs after Time::BeginFrame, so DeltaTime() is this frame's scaled time.
    pending_ += scene_.engine().time().DeltaTime();
}

void RenderSystem::PhysicsStep(float dt) { pending_ -= dt; }

float RenderSystem::InterpolationAlpha() const { return math::Clamp01(pending_ / Time::kFixedDeltaTime); }

void RenderSystem::ScanCameras() {
    const uint64_t version = scene_.structureVersion();
    if (camerasScanned_ && camerasVersion_ == version) return;
    // Only the root trees that changed are looked at again (GameObject::treeStamp),
    // so the many spawns and pickups of a level cost a walk over the roots.
    RefreshRootParts(scene_, cameraParts_, [](GameObject& root) {
        return CameraPart{&root, root.treeStamp(), root.GetComponentsInChildren<FollowCamera>(true)};
    });
    followCameras_.clear();
    for (const CameraPart& part : cameraParts_)
        followCameras_.insert(followCameras_.end(), part.cameras.begin(), part.cameras.end());
    // Scene order: objects are listed as they were made, which their ids follow;
    // the cameras of one object keep their own order.
    std::stable_sort(followCameras_.begin(), followCameras_.end(), [](const FollowCamera* a, const FollowCamera* b) {
        return a->gameObject().InstanceId() < b->gameObject().InstanceId();
    });
    camerasVersion_ = version;
    camerasScanned_ = true;
}

void RenderSystem::ScanRenderers() const {
    if (renderersScanned_ && renderersVersion_ == scene_.structureVersion()) return;
    renderers_.clear();
    // By GetComponents: objects remember that they have none, so a rescan after a
    // spawn or a destroy costs little.
    for (const auto& o : scene_.objects())
        for (Renderer2D* r : o->GetComponents<Renderer2D>()) renderers_.push_back(r);
    renderersVersion_ = scene_.structureVersion();
    renderersScanned_ = true;
}

void RenderSystem::AfterFrame() {
    // A backlog left after the clock's step cap is dropped by the clock; so here.
    if (pending_ > Time::kFixedDeltaTime || pending_ < 0) pending_ = 0;
    float dt = scene_.engine().time().DeltaTime();
    float alpha = InterpolationAlpha();
    ScanCameras();
    std::vector<FollowCamera*> cams;
    for (FollowCamera* f : followCameras_)
        if (scene_.StartIfLive(*f)) cams.push_back(f);
    for (FollowCamera* f : cams) f->UpdateCamera(dt, alpha);
}

Camera* RenderSystem::MainCamera() const { return Camera::Main(scene_); }

std::vector<Renderer2D*> RenderSystem::DrawOrder() const {
    struct Entry {
        Renderer2D* r;
        int layer;
    };
    ScanRenderers();
    std::vector<Entry> list;
    list.reserve(renderers_.size());
    for (Renderer2D* r : renderers_)
        if (scene_.StartIfLive(*r)) list.push_back({r, layers_.Order(r->sortingLayer)});
    std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        return a.r->orderInLayer < b.r->orderInLayer;
    });
    std::vector<Renderer2D*> out;
    out.reserve(list.size());
    for (const Entry& e : list) out.push_back(e.r);
    return out;
}

void RenderSystem::Render() { Draw(nullptr); }

void RenderSystem::Draw(const std::function<bool(const Renderer2D&)>& skip) {
    if (!graphics_ || !graphics_->ok()) return;
    Camera* cam = MainCamera();
    if (!cam) return;
    graphics_->Clear(cam->backgroundColor);
    Vector2 screen = graphics_->ScreenSize();
    WorldView view{*graphics_, *cam, screen, cam->PixelsPerUnit(screen), cam->transform().position().xy(),
                   cam->ViewBounds(screen), InterpolationAlpha()};
    for (Renderer2D* r : DrawOrder()) {
        Bounds2D b = r->Bounds();
        // A body drawn between steps may sit a little off its bounds; a margin keeps it.
        b.min -= Vector2{1, 1};
        b.max += Vector2{1, 1};
        if (b.Overlaps(view.visible) && !(skip && skip(*r))) r->Draw(view);
    }
}

} // namespace ct
