#pragma once
// UISystem: the interface of one scene: layout, drawing and pointer routing.
// InstallUI gives every scene one.
//
// Each frame:
//   BeforeFrame  (after input is polled, before physics) lays the canvases
//                out and routes this frame's InputService events: pointer
//                events to handlers (PointerEvents.h), keys to KeyBindings.
//   Render       (RenderOrder kRenderOrder, after the world) lays out again
//                and draws every canvas: world-space ones, then overlays, each
//                group by sortingOrder, then hierarchy order; inside a canvas
//                parents before children, siblings in order.
//
// A layout visits each root Canvas's live subtree: RectTransforms are placed
// (RectTransform.h), CanvasGroups combine, and each Selectable's visuals (tint,
// slider fill) are updated before its children are placed. Hidden objects and
// disabled components are skipped.
//
// Hit tests take the topmost graphic with raycastTarget under the point whose
// CanvasGroups all block raycasts. The input functions below process one
// event at once (tests and the console use them); positions are screen pixels,
// y up.
#include <string>
#include <vector>

#include "platform/core/SceneSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputEvent.h"
#include "platform/ui/PointerRouter.h"

namespace ct {

class Scene;
class Graphic;

class UISystem : public SceneSystem {
public:
    /// Above the world's renderer (0).
    static constexpr int kRenderOrder = 1000;

    explicit UISystem(Scene& scene);

    void BeforeFrame() override;
    void Render() override;
    int RenderOrder() const override { return kRenderOrder; }
    bool IsInterface() const override { return true; }

    /// Screen pixels a pressed pointer must move before a drag begins (default 10).
    void SetDragThreshold(float pixels) { router_.dragThreshold = pixels; }

    // Input, processed at once.
    void PointerDown(int pointerId, Vector2 position);
    void PointerMove(int pointerId, Vector2 position);
    void PointerUp(int pointerId, Vector2 position);
    /// A key or gamepad button by name (see KeyBinding.h).
    void KeyDown(const std::string& name, bool gamepad = false);
    void KeyUp(const std::string& name, bool gamepad = false);
    void Handle(const InputEvent& e);

    /// The topmost raycast target under a screen point, or null.
    Graphic* Raycast(Vector2 position);
    const PointerRouter& pointers() const { return router_; }

    /// Places everything now (BeforeFrame and Render do it themselves).
    void Layout();

    /// One drawn graphic of the last layout.
    struct Item {
        Graphic* graphic = nullptr;
        Rect rect;          // canvas units
        float alpha = 1;    // CanvasGroup alpha
        bool raycast = false;
    };
    struct CanvasPass {
        Canvas* canvas = nullptr;
        CanvasSpace space;
        std::vector<Item> items;  // in drawing order
    };
    /// The canvases of the last layout, in drawing order.
    const std::vector<CanvasPass>& passes() const { return passes_; }

private:
    void CollectCanvases(GameObject& object, std::vector<Canvas*>& out);
    void Walk(GameObject& object, const LayoutFrame& parent, float alpha, bool blocks, bool isRoot, CanvasPass& pass);

    Scene& scene_;
    PointerRouter router_;
    std::vector<CanvasPass> passes_;
};

} // namespace ct
