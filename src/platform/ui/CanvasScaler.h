#pragma once
// CanvasScaler: sizes a screen-space canvas for the screen it is on. Sits on
// the Canvas object; the canvas reads it whenever its scale factor is asked.
//
// ScaleWithScreenSize (the default here): the interface is designed at
// referenceResolution and scaled with the screen. With MatchWidthOrHeight the
// factor is the geometric blend of the two ratios,
//     2 ^ lerp(log2(screenW / refW), log2(screenH / refH), matchWidthOrHeight),
// so weighting 0 follows the width alone, 1 the height alone and 0.5 both
// equally. Expand takes the smaller ratio (the whole design stays visible),
// Shrink the larger (the design fills the screen).
// ConstantPixelSize: the factor is scaleFactor, whatever the screen.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace ct {

template <class T> class TypeBuilder;

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class CanvasScaler : public Behaviour {
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    /// The factor of ConstantPixelSize.
    float scaleFactor = 1;
    /// Design size in canvas units; a zero side counts as the screen's.
    Vector2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    /// 0 = match the width, 1 = match the height; clamped to 0..1.
    float matchWidthOrHeight = 0;

    /// Screen pixels per canvas unit on a screen of `screen` pixels (always above 0).
    float ScaleFor(Vector2 screen) const;

    static void Reflect(TypeBuilder<CanvasScaler>& t);
};

} // namespace ct
