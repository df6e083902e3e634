#pragma once
// CanvasSpace: how the points of one canvas map to the screen.
//
// The map is affine: screen = origin + ex * x + ey * y for a canvas point
// (x, y) in canvas units from the canvas's lower-left corner, the result in
// screen pixels from the top-left, y down (as Graphics draws). A screen-space
// canvas maps straight with its scale factor; a world-space canvas goes
// through its Transform and the main camera.
#include "platform/core/Math.h"
#include "platform/render/Graphics.h"
#include "platform/ui/Rect.h"

namespace ct {

struct CanvasSpace {
    Vector2 origin;
    Vector2 ex{1, 0};
    Vector2 ey{0, -1};
    Vector2 screenSize;
    /// False when the canvas cannot be shown (a world-space canvas without a camera).
    bool valid = true;

    Vector2 ToScreen(Vector2 canvasPoint) const { return origin + ex * canvasPoint.x + ey * canvasPoint.y; }
    /// The screen rectangle covering `r` (upright: a turned or mirrored canvas
    /// still draws its pictures and words the right way round).
    ScreenRect ToScreen(const Rect& r) const;
    /// The canvas point under a screen pixel (top-left origin, y down); false
    /// when the map cannot be inverted.
    bool ToCanvas(Vector2 screenPixel, Vector2& canvasPoint) const;
    /// Screen pixels per canvas unit along the canvas's y axis (text sizes, borders).
    float PixelsPerUnit() const { return ey.Length(); }
};

} // namespace ct
