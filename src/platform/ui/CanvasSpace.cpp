/*
 * Converts rectangles and points between canvas units and screen pixels through one affine map.
 */
#include "platform/ui/CanvasSpace.h"

#include <algorithm>
#include <cmath>

namespace ct {

ScreenRect CanvasSpace::ToScreen(const Rect& r) const {
    Vector2 a = ToScreen(r.min()), b = ToScreen(r.max());
    Vector2 c = ToScreen(Vector2{r.xMin(), r.yMax()}), d = ToScreen(Vector2{r.xMax(), r.yMin()});
    float x0 = std::min({a.x, b.x, c.x, d.x}), x1 = std::max({a.x, b.x, c.x, d.x});
    float y0 = std::min({a.y, b.y, c.y, d.y}), y1 = std::max({a.y, b.y, c.y, d.y});
    return {x0, y0, x1 - x0, y1 - y0};
}

bool CanvasSpace::ToCanvas(Vector2 s, Vector2& p) const {
    float det = ex.x * ey.y - ey.x * ex.y;
    // Parallel or zero axes have no inverse; p stays untouched.
    if (std::fabs(det) < 1e-12f) return false;
    Vector2 v = s - origin;
    // Cramer's rule: ex (2,0), ey (0,-2), v (100,-100) give det -4 and p (50,50).
    p = {(v.x * ey.y - ey.x * v.y) / det, (ex.x * v.y - v.x * ex.y) / det};
    return true;
}

} // namespace ct
