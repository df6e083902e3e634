#include "platform/ui/UISystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/Graphics.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputService.h"
#include "platform/ui/KeyBinding.h"
#include "platform/ui/Selectable.h"

namespace ct {

UISystem::UISystem(Scene& scene) : scene_(scene) {}

void UISystem::CollectCanvases(GameObject& o, std::vector<Canvas*>& out) {
    if (!o.activeInHierarchy() || o.destroyed()) return;
    if (Canvas* c = o.GetComponent<Canvas>()) {
        // Canvases below this one are its elements.
        if (c->IsLive()) out.push_back(c);
        return;
    }
    for (int i = 0, n = o.ChildCount(); i < n; ++i) CollectCanvases(o.Child(i), out);
}

void UISystem::Walk(GameObject& o, const LayoutFrame& parent, float alpha, bool blocks, bool isRoot,
                    CanvasPass& pass) {
    if (!o.activeInHierarchy() || o.destroyed()) return;
    for (Selectable* s : o.GetComponents<Selectable>())
        if (s->IsLive()) s->UpdateVisuals();
    LayoutFrame frame = parent;
    if (!isRoot)
        if (const RectTransform* rt = o.GetComponent<RectTransform>()) frame = rt->FrameIn(parent);
    if (const CanvasGroup* g = o.GetComponent<CanvasGroup>(); g && g->enabled) {
        float a = math::Clamp01(g->alpha);
        alpha = g->ignoreParentGroups ? a : alpha * a;
        blocks = (g->ignoreParentGroups || blocks) && g->blocksRaycasts;
    }
    Rect r = frame.CanvasRect();
    for (Graphic* gr : o.GetComponents<Graphic>())
        if (gr->IsLive()) pass.items.push_back({gr, r, alpha, blocks && gr->raycastTarget});
    for (int i = 0, n = o.ChildCount(); i < n; ++i) Walk(o.Child(i), frame, alpha, blocks, false, pass);
}

void UISystem::Layout() {
    std::vector<Canvas*> canvases;
    for (GameObject* root : scene_.RootObjects()) CollectCanvases(*root, canvases);
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        bool aw = a->renderMode == RenderMode::WorldSpace, bw = b->renderMode == RenderMode::WorldSpace;
        if (aw != bw) return aw;
        return a->sortingOrder < b->sortingOrder;
    });
    passes_.clear();
    for (Canvas* c : canvases) {
        CanvasPass pass;
        pass.canvas = c;
        pass.space = c->Space();
        LayoutFrame root = c->RootFrame();
        if (c->renderMode != RenderMode::WorldSpace)
            if (RectTransform* rt = c->GetComponent<RectTransform>()) rt->sizeDelta = root.size;
        Walk(c->gameObject(), root, 1, true, true, pass);
        passes_.push_back(std::move(pass));
    }
}

void UISystem::BeforeFrame() {
    Layout();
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
        for (const Item& item : pass.items) item.graphic->Draw(ctx, item.rect, item.alpha);
    }
}

Graphic* UISystem::Raycast(Vector2 position) {
    Layout();
    for (auto pass = passes_.rbegin(); pass != passes_.rend(); ++pass) {
        if (!pass->space.valid) continue;
        Vector2 p;
        if (!pass->space.ToCanvas({position.x, pass->space.screenSize.y - position.y}, p)) continue;
        for (auto it = pass->items.rbegin(); it != pass->items.rend(); ++it)
            if (it->raycast && it->rect.Contains(p)) return it->graphic;
    }
    return nullptr;
}

void UISystem::PointerDown(int id, Vector2 position) {
    Graphic* hit = Raycast(position);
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
    for (KeyBinding* b : scene_.FindComponents<KeyBinding>())
        if (b->Binds(name)) b->KeyDown(name, id);
}

void UISystem::KeyUp(const std::string& name, bool gamepad) {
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
