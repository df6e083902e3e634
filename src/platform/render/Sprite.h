#pragma once
// Sprite: a rectangle of a Texture with a pivot and a size in world units.
//
// Sprites come from sheets ("sprites/characters/player0.json#idle", see
// SpriteSheet.h) or are made in code (tests) and added to the AssetDatabase.
// One world unit is `pixelsPerUnit` pixels of the image (16 for our art).
#include <memory>

#include "platform/core/Asset.h"
#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace ct {

/// 9-slice borders in pixels of the sprite: these strips keep their size when
/// the sprite is stretched; the centre stretches.
struct SliceBorder {
    int left = 0, bottom = 0, right = 0, top = 0;
    bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
    bool operator==(const SliceBorder&) const = default;
};

enum class SpriteDrawMode {
    Simple,  // the sprite stretched over the whole rectangle
    Sliced,  // 9-slice: borders keep their size (x a scale), the centre stretches
    Tiled,   // the sprite repeated at its size (x a scale) from the top-left, last row/column cut
};

class Sprite : public Asset {
public:
    std::shared_ptr<Texture> texture;
    /// Source rectangle in the texture, pixels.
    PixelRect rect;
    /// The point the sprite hangs from, as a fraction of `rect` measured from its
    /// bottom-left corner: (0.5, 0.5) is the centre, (0.5, 0) the middle of the feet.
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 16;
    SliceBorder border;

    Sprite() = default;
    /// The whole texture (or `rect` of it) as a sprite.
    static std::shared_ptr<Sprite> Make(std::shared_ptr<Texture> texture, Vector2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 16);
    static std::shared_ptr<Sprite> Make(std::shared_ptr<Texture> texture, PixelRect rect, Vector2 pivot,
                                        float pixelsPerUnit = 16);

    /// Width and height in world units (rect size / pixelsPerUnit).
    Vector2 WorldSize() const;
    bool HasBorder() const { return !border.IsZero(); }
};

} // namespace ct
