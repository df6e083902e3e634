#pragma once
// Camera: an orthographic view of the world.
//
// It looks at its object's world position (x, y); its rotation is ignored.
// orthographicSize is half the view's height in world units: the default 5.625
// shows 11.25 units, 180 art pixels, whatever the screen; the width follows the
// screen's aspect. The main camera is the live camera tagged "MainCamera", else
// the first live camera in scene order.
//
// Screen coordinates are pixels with (0, 0) at the top-left and y down.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/render/Bounds2D.h"

namespace ct {

template <class T> class TypeBuilder;
class Scene;

class Camera : public Behaviour {
public:
    static constexpr float kDefaultOrthographicSize = 5.625f;

    /// Half the view height, world units; values of 0 or less count as the default.
    float orthographicSize = kDefaultOrthographicSize;
    /// The colour the world pass clears the screen to.
    Color backgroundColor{0.11f, 0.12f, 0.18f, 1};

    /// The main camera of `scene`, or null.
    static Camera* Main(const Scene& scene);

    /// The screen this camera draws to: the Graphics screen size, or 1280 x 720
    /// when there is no window (bare test engines).
    Vector2 ScreenSize() const;
    /// Screen pixels per world unit on `screen`.
    float PixelsPerUnit(Vector2 screen) const;
    float PixelsPerUnit() const { return PixelsPerUnit(ScreenSize()); }
    /// Half the view width, world units.
    float HalfWidth(Vector2 screen) const;

    Vector2 WorldToScreen(Vector3 world, Vector2 screen) const;
    Vector3 ScreenToWorld(Vector2 pixel, Vector2 screen) const;
    Vector2 WorldToScreen(Vector3 world) const { return WorldToScreen(world, ScreenSize()); }
    /// z of the result is 0.
    Vector3 ScreenToWorld(Vector2 pixel) const { return ScreenToWorld(pixel, ScreenSize()); }
    /// The part of the world on screen.
    Bounds2D ViewBounds(Vector2 screen) const;
    Bounds2D ViewBounds() const { return ViewBounds(ScreenSize()); }

    static void Reflect(TypeBuilder<Camera>& t);

private:
    float Half() const { return orthographicSize > 0 ? orthographicSize : kDefaultOrthographicSize; }
};

} // namespace ct
