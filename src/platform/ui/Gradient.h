#pragma once
// Gradient: a colour that changes over 0..1, for health bars and fades. A plain
// record, used as a component field:
//
//   "gradient": {"colorKeys": [{"color": [1, 0, 0], "time": 0}, {"color": [0, 1, 0], "time": 1}],
//                "alphaKeys": [{"alpha": 1, "time": 0}],
//                "mode": "Blend"}
//
// Colour and alpha have keys of their own. Evaluate(t) clamps t to 0..1; before
// the first key and after the last the end key holds. Blend mixes linearly
// between the two keys around t; Fixed takes the first key at or after t (steps).
// Keys need not be sorted. No colour keys means white, no alpha keys alpha 1.
#include <vector>

#include "platform/core/Codec.h"
#include "platform/core/Math.h"

namespace ct {

enum class GradientMode { Blend, Fixed };

template <> struct Codec<GradientMode> {
    static std::string Name() { return "GradientMode"; }
    static Json Write(const GradientMode& v, WriteContext&) { return v == GradientMode::Fixed ? "Fixed" : "Blend"; }
    static void Read(const Json& j, GradientMode& v, ReadContext&) {
        int i = EnumIndex(j, {"Blend", "Fixed"});
        if (i < 0 || i > 1) throw FieldError("unknown gradient mode " + std::to_string(i) + " (0 Blend, 1 Fixed)");
        v = GradientMode(i);
    }
};

struct GradientColorKey {
    Color color = Color::White();
    float time = 0;
    static void Reflect(StructBuilder<GradientColorKey>& b) {
        b.Field("color", &GradientColorKey::color).Field("time", &GradientColorKey::time);
    }
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
    static void Reflect(StructBuilder<GradientAlphaKey>& b) {
        b.Field("alpha", &GradientAlphaKey::alpha).Field("time", &GradientAlphaKey::time);
    }
};

struct Gradient {
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;
    GradientMode mode = GradientMode::Blend;

    Color Evaluate(float t) const;

    static void Reflect(StructBuilder<Gradient>& b) {
        b.Field("colorKeys", &Gradient::colorKeys).Field("alphaKeys", &Gradient::alphaKeys).Field("mode", &Gradient::mode);
    }
};

} // namespace ct
