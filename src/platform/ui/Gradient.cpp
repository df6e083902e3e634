#include "platform/ui/Gradient.h"

namespace ct {

namespace {

/// Indices of the keys just before and just after t (either may be -1).
template <class K>
void Around(const std::vector<K>& keys, float t, int& below, int& above) {
    below = above = -1;
    for (int i = 0; i < int(keys.size()); ++i) {
        float k = keys[size_t(i)].time;
        if (k <= t && (below < 0 || k >= keys[size_t(below)].time)) below = i;
        if (k >= t && (above < 0 || k < keys[size_t(above)].time)) above = i;
    }
}

/// Where t lies between the keys, 0..1, or which key to take alone (-1: none).
template <class K>
bool Pick(const std::vector<K>& keys, float t, GradientMode mode, int& a, int& b, float& f) {
    if (keys.empty()) return false;
    Around(keys, t, a, b);
    if (a < 0) a = b;          // before the first key
    if (b < 0) b = a;          // after the last
    if (mode == GradientMode::Fixed) a = b;
    float ta = keys[size_t(a)].time, tb = keys[size_t(b)].time;
    f = tb > ta ? (t - ta) / (tb - ta) : 0;
    return true;
}

} // namespace

Color Gradient::Evaluate(float t) const {
    t = math::Clamp01(t);
    Color out = Color::White();
    int a = 0, b = 0;
    float f = 0;
    if (Pick(colorKeys, t, mode, a, b, f)) {
        Color c = Color::Lerp(colorKeys[size_t(a)].color, colorKeys[size_t(b)].color, f);
        out.r = c.r;
        out.g = c.g;
        out.b = c.b;
    }
    if (Pick(alphaKeys, t, mode, a, b, f))
        out.a = math::Lerp(alphaKeys[size_t(a)].alpha, alphaKeys[size_t(b)].alpha, f);
    return out;
}

} // namespace ct
