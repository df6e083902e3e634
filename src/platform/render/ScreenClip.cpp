#include "platform/render/ScreenClip.h"

#include <algorithm>
#include <cmath>

namespace ct {

namespace {

// One axis: the source span [s0, s0 + sn) drawn over [d0, d0 + dn), seen
// through [0, screen). Narrows both; false when they miss the screen.
bool ClipAxis(int& s0, int& sn, float& d0, float& dn, float screen, bool flip) {
    if (!(dn > 0) || sn <= 0 || !std::isfinite(d0) || !std::isfinite(dn)) return false;
    double lo = std::max(double(d0), 0.0), hi = std::min(double(d0) + double(dn), double(screen));
    if (hi <= lo) return false;
    if (lo == d0 && hi == double(d0) + double(dn)) return true;
    double perTexel = double(dn) / sn;
    // Visible texels, counted from the start of the drawn span.
    int first = int(std::floor((lo - d0) / perTexel));
    int last = int(std::ceil((hi - d0) / perTexel));
    first = std::clamp(first, 0, sn - 1);
    last = std::clamp(last, first + 1, sn);
    double newD0 = d0 + first * perTexel, newD1 = d0 + last * perTexel;
    // A huge texel: keep a margin of a screen around the screen, no more.
    double margin = std::max(double(screen), 1.0);
    newD0 = std::max(newD0, -margin);
    newD1 = std::min(newD1, double(screen) + margin);
    int count = last - first;
    s0 = flip ? s0 + (sn - last) : s0 + first;
    sn = count;
    d0 = float(newD0);
    dn = float(newD1 - newD0);
    return dn > 0;
}

} // namespace

bool ScreenClip::ClipToScreen(SDL_Rect& src, SDL_FRect& dst, float width, float height, bool flipX, bool flipY) {
    return ClipAxis(src.x, src.w, dst.x, dst.w, width, flipX) && ClipAxis(src.y, src.h, dst.y, dst.h, height, flipY);
}

bool ScreenClip::RotatedOnScreen(const SDL_FRect& dst, SDL_FPoint centre, double angle, float width, float height) {
    if (!(dst.w > 0) || !(dst.h > 0) || !std::isfinite(dst.x) || !std::isfinite(dst.y)) return false;
    if (dst.w > kMaxRotatedSide || dst.h > kMaxRotatedSide) return false;
    if (!std::isfinite(angle)) return false;
    // The turned rectangle stays inside the circle about the centre through its farthest corner.
    float cx = dst.x + centre.x, cy = dst.y + centre.y;
    float rx = std::max(std::fabs(centre.x), std::fabs(dst.w - centre.x));
    float ry = std::max(std::fabs(centre.y), std::fabs(dst.h - centre.y));
    float r = std::sqrt(rx * rx + ry * ry);
    return cx + r > 0 && cy + r > 0 && cx - r < width && cy - r < height;
}

} // namespace ct
