/*
 * Checks numbers against an inclusive span and words the refusal. Vectors are checked one
 * coordinate at a time, so the first bad one throws.
 */
#include "platform/core/FieldRange.h"

#include <charconv>
#include <cmath>

#include "platform/core/Codec.h"

namespace ct {

namespace {
std::string Number(double v) {
    // The 1e15 limit keeps the cast within long long; infinities fail it and go on to to_chars.
    if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    char buf[32];
    // Most values come from float fields: print them as the float they are.
    float f = float(v);
    auto [end, ec] = double(f) == v ? std::to_chars(buf, buf + sizeof buf, f) : std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}
} // namespace

std::string FieldRange::Describe() const { return Number(min) + " to " + Number(max); }

void FieldRange::Check(double value) const {
    // NaN compares false with both bounds, so it needs its own test. For 0 to 2048, 2048 passes
    // and 2049 throws "2049 is outside 0 to 2048".
    if (std::isnan(value) || value < min || value > max)
        throw FieldError(Number(value) + " is outside " + Describe());
}

void FieldRange::Check(Vector2 v) const {
    Check(double(v.x));
    Check(double(v.y));
}

void FieldRange::Check(Vector3 v) const {
    Check(double(v.x));
    Check(double(v.y));
    Check(double(v.z));
}

} // namespace ct
