#include "platform/core/Math.h"

namespace ct {

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
    Vector3 d = target - current;
    float len = d.Length();
    Vector3 out = (len <= maxDistance || len == 0.f) ? target : current + d / len * maxDistance;
    out.z = 0;
    return out;
}

Quaternion Quaternion::Euler(float degX, float degY, float degZ) {
    // Applied z first, then x, then y: q = qy * qx * qz.
    Quaternion qx = AngleAxis(degX, {1, 0, 0});
    Quaternion qy = AngleAxis(degY, {0, 1, 0});
    Quaternion qz = AngleAxis(degZ, {0, 0, 1});
    return (qy * qx * qz).Normalized();
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.Normalized();
    float h = degrees * math::Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler(): rotation order z, x, y.
    auto deg = [](float r) {
        float d = r * math::Rad2Deg;
        while (d < 0) d += 360.f;
        while (d >= 360.f) d -= 360.f;
        return d;
    };
    float sinx = 2.f * (w * x - y * z);
    sinx = math::Clamp(sinx, -1.f, 1.f);
    float ex = std::asin(sinx);
    float ey, ez;
    if (std::fabs(sinx) < 0.9999f) {
        ey = std::atan2(2.f * (x * z + w * y), 1.f - 2.f * (x * x + y * y));
        ez = std::atan2(2.f * (x * y + w * z), 1.f - 2.f * (x * x + z * z));
    } else {
        ey = std::atan2(-2.f * (x * z - w * y), 1.f - 2.f * (y * y + z * z));
        ez = 0;
    }
    return {deg(ex), deg(ey), deg(ez)};
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y,
            w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w,
            w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
    // v' = v + 2w(u x v) + 2 u x (u x v)
    Vector3 u{x, y, z};
    auto cross = [](Vector3 a, Vector3 b) {
        return Vector3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    };
    Vector3 t = cross(u, v) * 2.f;
    return v + t * w + cross(u, t);
}

Quaternion Quaternion::Normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    if (l < 1e-9f) return {};
    return {x / l, y / l, z / l, w / l};
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& from, float t) {
    t = math::Clamp01(t);
    Quaternion b = from;
    float cosom = Dot(a, b);
    // q and -q are the same rotation: take the nearer one for the shortest arc.
    if (cosom < 0) {
        cosom = -cosom;
        b = {-b.x, -b.y, -b.z, -b.w};
    }
    float wa = 1 - t, wb = t;
    if (cosom < 0.9995f) {
        const float omega = std::acos(cosom);
        const float sinom = std::sin(omega);
        wa = std::sin((1 - t) * omega) / sinom;
        wb = std::sin(t * omega) / sinom;
    }
    return Quaternion{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w}.Normalized();
}

float Quaternion::ScreenAngle() const {
    Vector3 r = (*this) * Vector3{1, 0, 0};
    Vector3 up = (*this) * Vector3{0, 1, 0};
    // A mirrored object (turned about y) has its x axis flipped; measure its angle from -x.
    if (r.x < 0 && std::fabs(r.z) < 0.5f) r = -r;
    (void)up;
    return std::atan2(r.y, r.x) * math::Rad2Deg;
}

Color Color::Clamped() const {
    return {math::Clamp01(r), math::Clamp01(g), math::Clamp01(b), math::Clamp01(a)};
}

Color Color::Lerp(Color a, Color b, float t) {
    t = math::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// For 0 <= t and a period above 0 the remainder t - n x period is a multiple of
// the period's last bit spanning under 53 bits while t / period < 2^28, so double
// arithmetic gives it exactly, and it fits a float, as fmod's result always does.
float math::WrapTime(float t, float period) {
    if (!(t >= 0) || !(period > 0) || !(t < period * 268435456.f)) return std::fmod(t, period);
    if (t < period) return t;
    const double p = period;
    double r = double(t) - std::floor(double(t) / p) * p;
    // The quotient may round to the next whole number either way.
    if (r < 0) r += p;
    else if (r >= p) r -= p;
    return float(r);
}

// Any whole number of periods under 2^28 gives the remainder exactly (above);
// the right one is the one that leaves it in [0, period).
float math::WrapTime(float t, float period, uint32_t& turns) {
    constexpr uint32_t kMostTurns = 268435456;
    if (!(t >= 0) || !(period > 0) || !(t < period * 268435456.f)) return std::fmod(t, period);
    if (t < period) {
        turns = 0;
        return t;
    }
    const double p = period;
    if (turns < kMostTurns - 1) {
        double r = double(t) - double(turns) * p;
        if (r >= 0 && r < p) return float(r);
        r = double(t) - double(turns + 1) * p;
        if (r >= 0 && r < p) {
            ++turns;
            return float(r);
        }
    }
    double n = std::floor(double(t) / p);
    double r = double(t) - n * p;
    if (r < 0) {
        r += p;
        n -= 1;
    } else if (r >= p) {
        r -= p;
        n += 1;
    }
    turns = uint32_t(n);
    return float(r);
}

} // namespace ct
