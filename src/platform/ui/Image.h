#pragma once
// Image: draws a sprite, or a plain rectangle of `color` without one.
//
//   Simple   the sprite stretched over the rectangle; with preserveAspect it is
//            fitted inside, centred, keeping its proportions.
//   Sliced   9-slice: the sprite's borders keep their size, the centre
//            stretches (a sprite without borders draws as Simple).
//   Tiled    the sprite repeated at its size from the top-left.
//   Filled   only the part fillAmount (0..1) of the rectangle and of the
//            sprite is drawn, growing from fillOrigin along fillMethod
//            (Horizontal: 0 = from the left, 1 = from the right; Vertical:
//            0 = from the bottom, 1 = from the top). A health or timer bar.
//
// Sprite pixels and canvas units: in Sliced and Tiled modes one sprite pixel is
// 1 / pixelsPerUnitMultiplier canvas units (so 0.25 makes each art pixel 4
// units), scaled to the screen with the canvas.
#include <memory>

#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace ct {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical };

class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    /// 0..1 (clamped when drawn).
    float fillAmount = 1;
    bool preserveAspect = false;
    float pixelsPerUnitMultiplier = 1;

    void Draw(const UIDrawContext& context, const Rect& canvasRect, float alpha) override;

    static void Reflect(TypeBuilder<Image>& t);
};

} // namespace ct
