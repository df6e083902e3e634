/*
 * Flattens the objects under each canvas into arrays and walks those to lay out, draw and
 * hit-test. Rebuild fills the arrays when the scene's structure changes, LiveTrees picks and sorts
 * the canvases to use, and Layout turns them into passes_, the list Render reads forwards and
 * Raycast backwards. Pointer events go through Raycast to router_, while keys go straight to the
 * KeyBindings. BeforeFrame calls Settle before handling events, so handlers meet up-to-date
 * visuals and canvas sizes.
 */
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/RootParts.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputService.h"
#include "platform/ui/KeyBinding.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Selectable.h"

namespace ct {

UISystem::UISystem(Scene& scene) : scene_(scene) {}

void UISystem::CollectCanvases(GameObject& o, RootPart& part) {
    if (Canvas* c = o.GetComponent<Canvas>()) {
        // Canvases below this one are its elements.
        Tree tree;
        tree.canvas = c;
        tree.first = int(part.nodes.size());
        // The canvas's own object becomes the first node, with parent -1, which LayOut takes as
        // the sign to use the root frame.
        AddNodes(o, -1, part);
        tree.end = int(part.nodes.size());
        part.trees.push_back(tree);
        return;
    }
    for (int i = 0, n = o.ChildCount(); i < n; ++i) CollectCanvases(o.Child(i), part);
}

// Appends an object and then its children, depth first, so a subtree is one unbroken run of nodes
// and its selectables and graphics are unbroken runs too. LayOut's skipping and Settle's range
// both depend on this.
void UISystem::AddNodes(GameObject& o, int parent, RootPart& part) {
    int index = int(part.nodes.size());
    Node node;
    node.object = &o;
    node.rect = o.GetComponent<RectTransform>();
    node.group = o.GetComponent<CanvasGroup>();
    node.parent = parent;
    node.firstSelectable = int(part.selectables.size());
    for (Selectable* s : o.GetComponents<Selectable>()) part.selectables.push_back(s);
    node.endSelectable = int(part.selectables.size());
    node.firstGraphic = int(part.graphics.size());
    for (Graphic* g : o.GetComponents<Graphic>()) part.graphics.push_back(g);
    node.endGraphic = int(part.graphics.size());
    part.nodes.push_back(node);
    for (int i = 0, n = o.ChildCount(); i < n; ++i) AddNodes(o.Child(i), index, part);
    // Goes through the index because the children's push_back calls may have moved the array. A
    // node at index 4 with two descendants gets end 7.
    part.nodes[size_t(index)].end = int(part.nodes.size());
}

void UISystem::Rebuild() {
    // The scene-wide version is a cheap first test; the stamp kept in each part then tells which
    // roots changed.
    if (built_ && builtVersion_ == scene_.structureVersion()) return;
    RefreshRootParts(scene_, roots_, [this](GameObject& root) {
        // Every canvas, shown or not: a layout skips the hidden ones.
        RootPart part;
        part.root = &root;
        part.stamp = root.treeStamp();
        CollectCanvases(root, part);
        part.placed.resize(part.nodes.size());
        return part;
    });
    // These pointers lead into roots_, whose elements may have moved or been replaced, so the list
    // is made afresh after each refresh.
    withCanvases_.clear();
    for (RootPart& part : roots_)
        if (!part.trees.empty()) withCanvases_.push_back(&part);
    builtVersion_ = scene_.structureVersion();
    built_ = true;
}

void UISystem::LayOut(RootPart& part, const Tree& tree, const LayoutFrame& root, CanvasPass& pass) {
    // The step is left out of the loop header because a hidden node jumps to n.end, past its whole
    // subtree, while a shown one moves on by 1.
    for (int i = tree.first; i < tree.end;) {
        const Node& n = part.nodes[size_t(i)];
        GameObject& o = *n.object;
        if (!o.activeInHierarchy() || o.destroyed()) {
            i = n.end;
            continue;
        }
        // Must come before the children are reached: a slider sets the anchors of its fill and
        // handle here, and FrameIn reads them when those nodes are placed.
        for (int k = n.firstSelectable; k < n.endSelectable; ++k)
            if (Selectable* s = part.selectables[size_t(k)]; s->IsLive()) s->UpdateVisuals();
        // Reads the parent's entry from this same pass. Parents come first and a hidden parent's
        // subtree is skipped, so an entry left from an earlier layout is not read.
        Placed p = n.parent < 0 ? Placed{root, 1, true} : part.placed[size_t(n.parent)];
        if (n.parent >= 0 && n.rect) p.frame = n.rect->FrameIn(p.frame);
        if (n.group && n.group->enabled) {
            float a = math::Clamp01(n.group->alpha);
            // A group at 0.5 inside another at 0.5 gives 0.25; with ignoreParentGroups it gives
            // 0.5.
            p.alpha = n.group->ignoreParentGroups ? a : p.alpha * a;
            p.blocks = (n.group->ignoreParentGroups || p.blocks) && n.group->blocksRaycasts;
        }
        part.placed[size_t(i)] = p;
        Rect r = p.frame.CanvasRect();
        // Graphics at alpha 0 are listed as well, so an invisible one can still be hit while its
        // groups block raycasts.
        for (int k = n.firstGraphic; k < n.endGraphic; ++k)
            if (Graphic* g = part.graphics[size_t(k)]; g->IsLive())
                pass.items.push_back({g, r, p.alpha, p.blocks && g->raycastTarget});
        ++i;
    }
}

void UISystem::LiveTrees() {
    Rebuild();
    live_.clear();
    for (RootPart* part : withCanvases_)
        for (const Tree& t : part->trees) {
            const GameObject& o = t.canvas->gameObject();
            if (o.activeInHierarchy() && !o.destroyed() && t.canvas->IsLive()) live_.push_back({part, &t});
        }
    // World-space canvases sort before overlays, whatever their sortingOrder, so overlays are
    // drawn on top.
    auto before = [](const std::pair<RootPart*, const Tree*>& a, const std::pair<RootPart*, const Tree*>& b) {
        const Canvas* ca = a.second->canvas;
        const Canvas* cb = b.second->canvas;
        bool aw = ca->renderMode == RenderMode::WorldSpace, bw = cb->renderMode == RenderMode::WorldSpace;
        if (aw != bw) return aw;
        return ca->sortingOrder < cb->sortingOrder;
    };
    // A stable insertion sort: a few canvases, mostly in order already, and no
    // buffer to allocate every frame as stable_sort does.
    for (size_t i = 1; i < live_.size(); ++i) {
        auto item = live_[i];
        size_t j = i;
        // Stops at an equal item, as before() is strict, so ties keep hierarchy order: orders 2,
        // 0, 2 become 0, 2, 2 with the first 2 still ahead.
        for (; j > 0 && before(item, live_[j - 1]); --j) live_[j] = live_[j - 1];
        live_[j] = item;
    }
}

void UISystem::Settle() {
    LiveTrees();
    const Vector2 screen = Screen::Size(scene_.engine());
    for (auto [part, tree] : live_) {
        Canvas* c = tree->canvas;
        if (c->renderMode != RenderMode::WorldSpace)
            if (RectTransform* rt = c->GetComponent<RectTransform>()) rt->sizeDelta = c->SizeOn(screen);
        // The selectables a layout of this tree reaches, in its order: those whose
        // object is live (so are all its parents) and that are live themselves.
        if (tree->first == tree->end) continue;
        // The first node's start and the last node's end bound the whole tree. Nodes with 1, 0 and
        // 2 selectables hold 0..1, 1..1 and 1..3, so the range is 0..3 even when the last node has
        // none.
        const int first = part->nodes[size_t(tree->first)].firstSelectable;
        const int end = part->nodes[size_t(tree->end - 1)].endSelectable;
        for (int k = first; k < end; ++k)
            if (Selectable* s = part->selectables[size_t(k)]; s->IsLive()) s->UpdateVisuals();
    }
}

void UISystem::Layout() {
    LiveTrees();
    const auto& live = live_;
    // Passes that remain keep their item buffers, which are cleared and refilled below without
    // allocating again in a steady scene.
    passes_.resize(live.size());
    // Found once for every canvas of this layout.
    const Vector2 screen = Screen::Size(scene_.engine());
    const Camera* camera = nullptr;
    bool cameraFound = false;
    for (size_t k = 0; k < live.size(); ++k) {
        auto [part, tree] = live[k];
        Canvas* c = tree->canvas;
        CanvasPass& pass = passes_[k];
        pass.canvas = c;
        // The camera is looked up at the first world-space canvas. The flag, not the pointer,
        // records the search, so a null result is not looked up again.
        if (c->renderMode == RenderMode::WorldSpace && !cameraFound) {
            camera = Camera::Main(scene_);
            cameraFound = true;
        }
        pass.space = c->SpaceOn(screen, camera);
        pass.items.clear();
        LayoutFrame root = c->RootFrameOn(screen);
        if (c->renderMode != RenderMode::WorldSpace)
            if (RectTransform* rt = c->GetComponent<RectTransform>()) rt->sizeDelta = root.size;
        LayOut(*part, *tree, root, pass);
    }
}

void UISystem::BeforeFrame() {
    // What a layout changes outside the interface's own lists shows now; the
    // places themselves are found where they are used (drawing, hit tests).
    Settle();
    // Events run in order, and each pointer event lays out again, so a panel hidden by one press
    // is no longer hit by the next in the same frame.
    if (InputService* in = scene_.engine().Service<InputService>())
        for (const InputEvent& e : in->events()) Handle(e);
}

void UISystem::Render() {
    Graphics* g = scene_.engine().Service<Graphics>();
    if (!g || !g->ok()) return;
    Layout();
    for (const CanvasPass& pass : passes_) {
        if (!pass.space.valid) continue;
        UIDrawContext ctx{*g, pass.space};
        // A graphic at no alpha changes no pixel: faded panels and unlit icons
        // cost nothing (a text's picture is rendered when it shows).
        for (const Item& item : pass.items)
            if (item.graphic->DrawColor(item.alpha).a > 0) item.graphic->Draw(ctx, item.rect, item.alpha);
    }
}

Graphic* UISystem::Raycast(Vector2 position) {
    Layout();
    // Walks canvases and items in reverse drawing order, so the first match is the one drawn on
    // top.
    for (auto pass = passes_.rbegin(); pass != passes_.rend(); ++pass) {
        if (!pass->space.valid) continue;
        Vector2 p;
        // Flips y from bottom-up to top-down: on a screen 720 high, a point at y 700 becomes 20.
        if (!pass->space.ToCanvas({position.x, pass->space.screenSize.y - position.y}, p)) continue;
        for (auto it = pass->items.rbegin(); it != pass->items.rend(); ++it)
            if (it->raycast && it->rect.Contains(p)) return it->graphic;
    }
    return nullptr;
}

void UISystem::PointerDown(int id, Vector2 position) {
    Graphic* hit = Raycast(position);
    // A miss is still passed on, as null, so the router hears of presses on empty space.
    router_.Down(id, position, hit ? &hit->gameObject() : nullptr);
}

void UISystem::PointerMove(int id, Vector2 position) {
    Graphic* hit = Raycast(position);
    router_.Move(id, position, hit ? &hit->gameObject() : nullptr);
}

void UISystem::PointerUp(int id, Vector2 position) {
    Graphic* hit = Raycast(position);
    router_.Up(id, position, hit ? &hit->gameObject() : nullptr);
}

void UISystem::KeyDown(const std::string& name, bool gamepad) {
    int id = gamepad ? kGamepadPointerId : kKeyboardPointerId;
    // Keys need no hit test: each binding found for the name is told, wherever it is on screen.
    for (KeyBinding* b : scene_.FindComponents<KeyBinding>())
        if (b->Binds(name)) b->KeyDown(name, id);
}

void UISystem::KeyUp(const std::string& name, bool gamepad) {
    // The id must be chosen as in KeyDown, so that a release carries the same id as its press.
    int id = gamepad ? kGamepadPointerId : kKeyboardPointerId;
    for (KeyBinding* b : scene_.FindComponents<KeyBinding>())
        if (b->Binds(name)) b->KeyUp(name, id);
}

void UISystem::Handle(const InputEvent& e) {
    switch (e.kind) {
    case InputEvent::Kind::PointerDown: PointerDown(e.pointerId, e.position); break;
    case InputEvent::Kind::PointerMove: PointerMove(e.pointerId, e.position); break;
    case InputEvent::Kind::PointerUp: PointerUp(e.pointerId, e.position); break;
    case InputEvent::Kind::KeyDown: KeyDown(e.key, e.gamepad); break;
    case InputEvent::Kind::KeyUp: KeyUp(e.key, e.gamepad); break;
    }
}

} // namespace ct
