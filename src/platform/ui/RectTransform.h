#pragma once
// RectTransform: the rectangle of an interface element, laid out in its
// parent's rectangle. Added beside the object's Transform on every interface
// object under a Canvas.
//
// Units are canvas units: on a screen-space canvas one unit is `scaleFactor`
// screen pixels (see CanvasScaler); on a world-space canvas one unit is one
// local unit of the canvas object's Transform (so a canvas scaled 0.01 makes
// 100 units one world unit).
//
// Layout, in the parent's rectangle (P, of size Pw x Ph):
//   - the anchors are fractions of P: anchorMin (0, 0) is P's lower-left
//     corner, anchorMax (1, 1) its upper-right. Equal anchors pin a point;
//     different anchors stretch with the parent.
//   - size = (anchorMax - anchorMin) x P's size + sizeDelta, so with equal
//     anchors sizeDelta is simply the size.
//   - the pivot (fractions of the own size, (0.5, 0.5) the centre) sits at the
//     reference point lerp(anchorMin, anchorMax, pivot) + anchoredPosition.
// The Transform's local scale (x, y) scales the element and its children about
// its pivot; its position and rotation are not used below a canvas (a canvas
// object's own Transform places a world-space canvas).
//
// The values are read whenever a rectangle is asked for, so a change shows in
// rect() at once and on screen in the same frame.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Rect.h"

namespace ct {

template <class T> class TypeBuilder;
class Canvas;

/// Where an element sits in its canvas.
struct LayoutFrame {
    /// The canvas point (canvas units from the canvas's lower-left corner) of the pivot.
    Vector2 origin;
    /// Canvas units per local unit: the product of the local scales down from the canvas.
    Vector2 scale{1, 1};
    /// Size in the element's own units.
    Vector2 size;
    Vector2 pivot{0.5f, 0.5f};

    /// The rectangle in own units relative to the pivot, as rect() reports it.
    Rect LocalRect() const { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }
    /// The rectangle in canvas units (a negative scale flips it, the result is normalised).
    Rect CanvasRect() const;
    Vector2 LocalToCanvas(Vector2 local) const { return {origin.x + scale.x * local.x, origin.y + scale.y * local.y}; }
    /// False for a zero scale.
    bool CanvasToLocal(Vector2 canvasPoint, Vector2& local) const;
};

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    /// The pivot's offset from the anchors' reference point, canvas units of the parent.
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};

    void SetAnchoredPosition(Vector2 p) { anchoredPosition = p; }
    /// Edge offsets from the anchors: lower-left and upper-right corners.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    /// Fills the parent: anchors (0, 0)-(1, 1), no offsets.
    void Stretch();

    /// The element's frame inside `parent` (the layout step; UISystem uses it).
    LayoutFrame FrameIn(const LayoutFrame& parent) const;
    /// Its frame now, found by walking up to its canvas.
    LayoutFrame Frame() const;
    /// The rectangle in own units relative to the pivot: (-pivot x size, size).
    Rect rect() const { return Frame().LocalRect(); }
    /// The rectangle in canvas units from the canvas's lower-left corner.
    Rect canvasRect() const { return Frame().CanvasRect(); }
    /// The centre of the rectangle on screen (pixels, y up, like pointer
    /// positions); false when its canvas is not on screen (no canvas, or a
    /// world-space canvas without a camera).
    bool ScreenCenter(Vector2& screenPoint) const;
    /// The point of own units (as rect() uses) under a screen point (pixels, y up).
    bool ScreenPointToLocal(Vector2 screenPoint, Vector2& local) const;
    /// The canvas that lays this element out (the top-most Canvas above it), or null.
    Canvas* rootCanvas() const;

    /// The frame of any object: its canvas's root frame, its parent's frame
    /// passed through objects without a RectTransform, or for a loose element
    /// (no canvas above) its own size at the origin.
    static LayoutFrame FrameOf(const GameObject& object);

    static void Reflect(TypeBuilder<RectTransform>& t);
};

} // namespace ct
