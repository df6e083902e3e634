#pragma once
// SpriteRenderer: draws one sprite at its object's transform.
//
// The sprite hangs from its pivot at the object's world position, sized by its
// pixels per unit times the object's scale, turned by the object's angle about
// the screen axis. A mirrored object (turned 180 degrees about y, or scaled -1
// in x) draws flipped, as does flipX (both together cancel). The mirror test
// reads the orientation of the object's x and y axes, so a quarter turn about z
// never counts as mirrored.
//
// When the object or an ancestor has a Rigidbody2D, the sprite is drawn between
// the body's last two physics poses (see PoseInterpolation.h), so motion looks
// smooth at any frame rate; the transform itself is not changed.
//
// Sliced and Tiled draw modes stretch or repeat the sprite over `size` (world
// units) instead of its own size; Sliced keeps the sheet's 9-slice borders.
#include <memory>

#include "platform/render/Renderer2D.h"
#include "platform/render/Sprite.h"

namespace ct {

class SpriteRenderer : public Renderer2D {
public:
    std::shared_ptr<Sprite> sprite;
    /// Multiplies the sprite; alpha fades it (255 counts as 1).
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    /// World size for Sliced and Tiled modes.
    Vector2 size{1, 1};

    /// Width and height drawn, world units (sprite size or `size`, times |scale|).
    Vector2 DrawSize() const;
    /// The world rectangle the sprite covers at its transform (rotation included).
    /// Empty (min = max = position) without a sprite.
    Bounds2D Bounds() const override;
    void Draw(const WorldView& view) override;

    static void Reflect(TypeBuilder<SpriteRenderer>& t);
};

} // namespace ct
