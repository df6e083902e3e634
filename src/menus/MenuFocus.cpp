/*
 * Moves a focus over the menu's buttons and presses them without a pointer. The first active entry
 * of layers is the front panel, and its index also selects the default and back buttons, so the
 * three lists must keep the same order. Move records the focused button with its layer; Press and
 * OnFrame compare that layer with the current front one to notice a panel change. While another
 * canvas covers the menu, all input here is ignored.
 */
#include "menus/MenuFocus.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace ct {

// List order decides, not drawing order: with entries 0 and 2 active the result is 0. Panels that
// open over others therefore belong earlier in the list.
int MenuFocus::FrontLayer() const {
    for (size_t i = 0; i < layers.size(); ++i)
        if (const GameObject* layer = layers[i].get(); layer && layer->activeInHierarchy()) return int(i);
    return -1;
}

bool MenuFocus::Covered() const {
    const int own = menuCanvas ? menuCanvas->sortingOrder : 0;
    for (Canvas* c : scene().FindComponents<Canvas>()) {
        // Canvases with a parent are skipped, so only active root canvases count. An equal sorting
        // order does not cover the menu.
        if (c == menuCanvas.get() || !c->gameObject().activeInHierarchy() || c->gameObject().Parent()) continue;
        if (c->sortingOrder > own) return true;
    }
    return false;
}

std::vector<Button*> MenuFocus::Candidates() const {
    std::vector<Button*> out;
    const int front = FrontLayer();
    if (front < 0) return out;
    for (Button* b : layers[size_t(front)]->GetComponentsInChildren<Button>()) {
        const RectTransform* rt = b->gameObject().GetComponent<RectTransform>();
        // Key-only buttons (no size) and disabled ones take no focus.
        if (!b->IsInteractable() || !rt || rt->canvasRect().width <= 0) continue;
        out.push_back(b);
    }
    // Needs no null check, as the filter above kept only buttons with a RectTransform. A larger y
    // is higher on the screen.
    auto centre = [](const Button* b) {
        Rect r = b->gameObject().GetComponent<RectTransform>()->canvasRect();
        return Vector2{r.x + r.width / 2, r.y + r.height / 2};
    };
    // Rows from the top (centres within 24 units count as one row), then left to right.
    std::stable_sort(out.begin(), out.end(), [&](const Button* a, const Button* b) {
        Vector2 ca = centre(a), cb = centre(b);
        if (std::fabs(ca.y - cb.y) > 24) return ca.y > cb.y;
        return ca.x < cb.x;
    });
    return out;
}

void MenuFocus::Move(int step) {
    if (Covered()) return;
    std::vector<Button*> all = Candidates();
    if (all.empty()) return;
    auto it = std::find(all.begin(), all.end(), focused_.get());
    // With no usable focus, Next starts at the first button and Previous at the last. For four
    // buttons: (-1 + 1 + 4) % 4 = 0 and (0 - 1 + 4) % 4 = 3. Adding the size keeps the remainder
    // from going negative.
    int i = it == all.end() ? (step > 0 ? -1 : 0) : int(it - all.begin());
    i = (i + step + int(all.size())) % int(all.size());
    focused_ = all[size_t(i)];
    focusLayer_ = FrontLayer();
    PlaceHighlight();
}

void MenuFocus::Next() { Move(1); }

void MenuFocus::Previous() { Move(-1); }

void MenuFocus::Press() {
    if (Covered()) return;
    const int front = FrontLayer();
    if (front < 0) return;
    Button* target = focused_.get();
    // Press can come before OnFrame has dropped an outdated focus, so it is checked again here.
    // The default button needs no size, unlike those Candidates returns.
    if (!target || focusLayer_ != front || !target->IsInteractable())
        target = size_t(front) < defaultButtons.size() ? defaultButtons[size_t(front)].get() : nullptr;
    if (target && target->IsInteractable()) target->Click();
}

void MenuFocus::Back() {
    if (Covered()) return;
    const int front = FrontLayer();
    if (front < 0 || size_t(front) >= backButtons.size()) return;
    // Clicks the panel's own back button, so closing runs the same action as a pointer click.
    if (Button* back = backButtons[size_t(front)].get(); back && back->IsInteractable()) back->Click();
}

void MenuFocus::Forget() {
    focused_.reset();
    // -1 is also what FrontLayer returns with no active panel, so the two then match in OnFrame.
    focusLayer_ = -1;
}

void MenuFocus::OnFrame() {
    // A panel opened or closed since: the focus starts again on the new front panel.
    if (focusLayer_ != FrontLayer() || (focused_ && !focused_->IsInteractable())) Forget();
    // Repeated every frame so the highlight follows a button that moves or changes size.
    PlaceHighlight();
}

void MenuFocus::PlaceHighlight() {
    if (!highlight) return;
    Button* b = focused_.get();
    // Covering the menu hides the highlight but keeps the focus, so it can reappear on the same
    // button.
    const bool show = b && !Covered();
    if (highlight->gameObject().activeSelf() != show) highlight->gameObject().SetActive(show);
    if (!show) return;
    Rect r = b->gameObject().GetComponent<RectTransform>()->canvasRect();
    // The frame grows by padding on each side: with padding 5, a 100 by 40 button at (20, 30) gets
    // a 110 by 50 frame at (15, 25).
    highlight->SetAnchoredPosition({r.x - padding, r.y - padding});
    highlight->sizeDelta = {r.width + 2 * padding, r.height + 2 * padding};
}

// The focus itself is not listed, as it is working state that starts afresh with each panel.
void MenuFocus::Reflect(TypeBuilder<MenuFocus>& t) {
    t.Field("layers", &MenuFocus::layers)
        .Field("defaultButtons", &MenuFocus::defaultButtons)
        .Field("backButtons", &MenuFocus::backButtons)
        .Field("highlight", &MenuFocus::highlight)
        .Field("padding", &MenuFocus::padding)
        .Field("menuCanvas", &MenuFocus::menuCanvas)
        .Operation("Next", &MenuFocus::Next)
        .Operation("Previous", &MenuFocus::Previous)
        .Operation("Press", &MenuFocus::Press)
        .Operation("Back", &MenuFocus::Back)
        .Operation("Forget", &MenuFocus::Forget);
}

} // namespace ct
