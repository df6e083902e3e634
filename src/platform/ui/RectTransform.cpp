/*
 * Works out where an element sits in its canvas from anchors, pivot, offsets and local scales.
 * FrameOf climbs to the root canvas or a parentless object, and on the way back FrameIn lays out
 * each RectTransform in the frame above it. No frame is stored, so each query repeats the climb
 * and sees current values.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Canvas.h"

namespace ct {

Rect LayoutFrame::CanvasRect() const {
    Rect l = LocalRect();
    // Two opposite corners are enough because frames have no rotation; a negative scale swaps
    // them, which the min and fabs below undo.
    Vector2 a = LocalToCanvas(l.min()), b = LocalToCanvas(l.max());
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

bool LayoutFrame::CanvasToLocal(Vector2 p, Vector2& local) const {
    if (scale.x == 0 || scale.y == 0) return false;
    local = {(p.x - origin.x) / scale.x, (p.y - origin.y) / scale.y};
    return true;
}

// With anchoredPosition 10, sizeDelta 100 and pivot 0.5 on one axis, offsetMin is -40 and
// offsetMax 60.
Vector2 RectTransform::offsetMin() const {
    return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
}

Vector2 RectTransform::offsetMax() const {
    return {anchoredPosition.x + sizeDelta.x * (1 - pivot.x), anchoredPosition.y + sizeDelta.y * (1 - pivot.y)};
}

void RectTransform::SetOffsetMin(Vector2 v) {
    // The opposite corner is read first because it derives from the two fields about to change.
    // Moving the minimum from -40 to 0 with the maximum at 60 gives size 60 and, at pivot 0.5,
    // position 30, so the maximum stays at 60.
    Vector2 max = offsetMax();
    sizeDelta = max - v;
    anchoredPosition = {v.x + sizeDelta.x * pivot.x, v.y + sizeDelta.y * pivot.y};
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 min = offsetMin();
    sizeDelta = v - min;
    anchoredPosition = {min.x + sizeDelta.x * pivot.x, min.y + sizeDelta.y * pivot.y};
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

LayoutFrame RectTransform::FrameIn(const LayoutFrame& parent) const {
    Rect p = parent.LocalRect();
    // For a parent 200 wide with pivot 0.5, anchors 0 and 1 give -100 and 100; a sizeDelta of -20
    // then makes the element 180 wide.
    Vector2 lo{p.x + anchorMin.x * p.width, p.y + anchorMin.y * p.height};
    Vector2 hi{p.x + anchorMax.x * p.width, p.y + anchorMax.y * p.height};
    Vector2 span = hi - lo;
    Vector2 at{lo.x + span.x * pivot.x + anchoredPosition.x, lo.y + span.y * pivot.y + anchoredPosition.y};
    Vector3 s = transform().localScale();
    LayoutFrame f;
    f.size = span + sizeDelta;
    f.pivot = pivot;
    // The parent's scale applies to this offset; the element's own scale enters only below, so it
    // resizes about the pivot without moving it.
    f.origin = parent.LocalToCanvas(at);
    f.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
    return f;
}

LayoutFrame RectTransform::FrameOf(const GameObject& object) {
    // A canvas that is not the root is laid out like an ordinary element.
    if (const Canvas* c = object.GetComponent<Canvas>(); c && c->isRootCanvas()) return c->RootFrame();
    const RectTransform* rt = object.GetComponent<RectTransform>();
    GameObject* parent = object.Parent();
    if (!parent) {
        LayoutFrame f;
        if (rt) {
            f.size = rt->sizeDelta;
            f.pivot = rt->pivot;
            // This origin puts the lower-left corner at (0, 0).
            f.origin = {rt->pivot.x * f.size.x, rt->pivot.y * f.size.y};
        }
        return f;
    }
    LayoutFrame up = FrameOf(*parent);
    return rt ? rt->FrameIn(up) : up;
}

LayoutFrame RectTransform::Frame() const { return FrameOf(gameObject()); }

Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    // The loop runs on past the first canvas, so the last one found is the topmost.
    for (GameObject* o = &gameObject(); o; o = o->Parent())
        if (Canvas* c = o->GetComponent<Canvas>()) found = c;
    return found;
}

bool RectTransform::ScreenCenter(Vector2& out) const {
    const Canvas* c = rootCanvas();
    if (!c) return false;
    CanvasSpace space = c->Space();
    if (!space.valid) return false;
    Vector2 s = space.ToScreen(canvasRect().center());
    // ToScreen counts y from the top: at screen height 720, 100 becomes 620.
    out = {s.x, space.screenSize.y - s.y};
    return true;
}

bool RectTransform::ScreenPointToLocal(Vector2 screenPoint, Vector2& local) const {
    const Canvas* c = rootCanvas();
    if (!c) return false;
    CanvasSpace space = c->Space();
    Vector2 p;
    if (!space.valid || !space.ToCanvas({screenPoint.x, space.screenSize.y - screenPoint.y}, p)) return false;
    return Frame().CanvasToLocal(p, local);
}

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin, FieldRange::Anchor())
        .Field("anchorMax", &RectTransform::anchorMax, FieldRange::Anchor())
        .Field("pivot", &RectTransform::pivot, FieldRange::Anchor())
        .Field("anchoredPosition", &RectTransform::anchoredPosition, FieldRange::CanvasCoordinate())
        .Field("sizeDelta", &RectTransform::sizeDelta, FieldRange::CanvasCoordinate())
        .Operation("SetAnchoredPosition", &RectTransform::SetAnchoredPosition);
}

} // namespace ct
