#pragma once
// UISystem: the interface of one scene: layout, drawing and pointer routing.
// InstallUI gives every scene one.
//
// Each frame:
//   BeforeFrame  (after input is polled, before physics) brings the state a
//                layout sets on the scene up to date (each live Selectable's
//                visuals, each overlay canvas's RectTransform size) and routes
//                this frame's InputService events: pointer events to handlers
//                (PointerEvents.h), keys to KeyBindings. Each pointer event lays
//                the canvases out for its hit test, so a frame without pointer
//                events and without drawing places nothing.
//   Render       (RenderOrder kRenderOrder, after the world) lays out
//                and draws every canvas: world-space ones, then overlays, each
//                group by sortingOrder, then hierarchy order; inside a canvas
//                parents before children, siblings in order. Graphics whose
//                drawn alpha is 0 are passed over (they would change nothing).
//
// A layout visits each root Canvas's live subtree: RectTransforms are placed
// (RectTransform.h), CanvasGroups combine, and each Selectable's visuals (tint,
// slider fill) are updated before its children are placed. Hidden objects and
// disabled components are skipped.
//
// Which objects belong to which canvas, and which of their components place,
// group, tint and draw, is found once per root object and kept until something
// in that root's tree changes (GameObject::treeStamp: objects or components
// added or removed, parents changed), so spawns elsewhere in the scene cost the
// interface nothing. A layout then only reads fields: showing, hiding,
// enabling, moving and recolouring show in the next layout without a rebuild.
//
// Hit tests take the topmost graphic with raycastTarget under the point whose
// CanvasGroups all block raycasts. The input functions below process one
// event at once (tests and the console use them); positions are screen pixels,
// y up.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/SceneSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputEvent.h"
#include "platform/ui/PointerRouter.h"

namespace ct {

class Scene;
class Graphic;
class CanvasGroup;
class RectTransform;
class Selectable;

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

    /// Places everything now (Render and the hit tests do it themselves).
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
    /// The canvases of the last Layout(), in drawing order.
    const std::vector<CanvasPass>& passes() const { return passes_; }

private:
    // One object under a canvas, in the order a layout visits them (parents
    // before children, siblings in order).
    struct Node {
        GameObject* object = nullptr;
        const RectTransform* rect = nullptr;  // null: placed where its parent is
        const CanvasGroup* group = nullptr;
        int parent = -1;  // index in nodes_; -1 for the canvas's own object
        int end = 0;      // index after the last node of its subtree
        int firstSelectable = 0, endSelectable = 0;  // range in selectables_
        int firstGraphic = 0, endGraphic = 0;        // range in graphics_
    };
    struct Tree {
        Canvas* canvas = nullptr;
        int first = 0, end = 0;  // range in its part's nodes
    };
    // What a layout knows of a node's parent when it reaches the node.
    struct Placed {
        LayoutFrame frame;
        float alpha = 1;
        bool blocks = true;
    };
    // What was found under one root object, kept while its treeStamp() holds.
    struct RootPart {
        GameObject* root = nullptr;
        uint64_t stamp = 0;
        std::vector<Tree> trees;
        std::vector<Node> nodes;
        std::vector<Selectable*> selectables;
        std::vector<Graphic*> graphics;
        std::vector<Placed> placed;  // per node, scratch of a layout
    };

    /// Finds the canvases and their nodes again in the trees that changed.
    void Rebuild();
    void CollectCanvases(GameObject& object, RootPart& part);
    void AddNodes(GameObject& object, int parent, RootPart& part);
    void LayOut(RootPart& part, const Tree& tree, const LayoutFrame& root, CanvasPass& pass);
    /// Fills live_ with the live canvases' trees in drawing order.
    void LiveTrees();
    /// What Layout() sets outside its own lists, without placing anything.
    void Settle();

    Scene& scene_;
    PointerRouter router_;
    std::vector<CanvasPass> passes_;
    uint64_t builtVersion_ = 0;
    bool built_ = false;
    std::vector<RootPart> roots_;  // in scene order
    std::vector<RootPart*> withCanvases_;  // the parts of roots_ that have a canvas, in order
    std::vector<std::pair<RootPart*, const Tree*>> live_;  // scratch of LiveTrees
};

} // namespace ct
