#pragma once
// Renderer2D: base of everything the world draw pass draws (SpriteRenderer,
// Tilemap). The RenderSystem collects every live renderer each frame, sorts
// them by sorting layer, then orderInLayer (higher draws on top), then scene
// order, and calls Draw().
//
// sortingLayer is a layer name from assets/project.json's "sortingLayers"
// (bottom first, "Default" at 0; without that list: Background, Default,
// Foreground) or a plain number ("-1", "2"). Scene files may write either a
// name or a number.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/render/Bounds2D.h"

namespace ct {

template <class T> class TypeBuilder;
class Graphics;
class Camera;

/// What a renderer needs to draw one frame of the world.
struct WorldView {
    Graphics& graphics;
    const Camera& camera;
    /// Screen size in pixels and screen pixels per world unit.
    Vector2 screenSize;
    float pixelsPerUnit = 1;
    /// Where the camera looks, world units.
    Vector2 cameraPosition;
    /// The part of the world on screen.
    Bounds2D visible;
    /// 0..1 between the last two physics steps, for drawing bodies smoothly.
    float alpha = 1;

    /// World point to screen pixel (y down).
    Vector2 ToScreen(Vector2 world) const {
        return {(world.x - cameraPosition.x) * pixelsPerUnit + screenSize.x / 2,
                screenSize.y / 2 - (world.y - cameraPosition.y) * pixelsPerUnit};
    }
};

class Renderer2D : public Behaviour {
public:
    std::string sortingLayer = "Default";
    int orderInLayer = 0;

    /// Where it draws, world units (without physics interpolation).
    virtual Bounds2D Bounds() const = 0;
    /// Draws into the frame. Called by the RenderSystem only.
    virtual void Draw(const WorldView& view) = 0;

    static void Reflect(TypeBuilder<Renderer2D>& t);
};

} // namespace ct
