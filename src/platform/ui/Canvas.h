#pragma once
// Canvas: the root of an interface: every object below it with a RectTransform
// is laid out in its rectangle and drawn after the world.
//
// Screen-space overlay (the default): the canvas covers the screen; its size in
// canvas units is the screen size / scaleFactor(), and its own RectTransform
// (when it has one) is resized to match at every layout.
// World space: the canvas is an object of the level, usually a child of the
// thing it labels, and travels with it. Its rectangle is its RectTransform's
// sizeDelta (100 x 100 without one) around its pivot, which sits at the
// Transform's position; canvas units are the Transform's local units, so its
// scale sizes the canvas in the world. It is seen through the main camera and
// drawn upright even when its object is turned or mirrored.
//
// Order: world-space canvases draw first, then overlays; within each, lower
// sortingOrder first, ties in hierarchy order. Hit tests go the other way.
// A Canvas below another Canvas is an ordinary element of the outer one.
// Disabling the Canvas hides its interface.
#include "platform/core/Behaviour.h"
#include "platform/ui/CanvasSpace.h"
#include "platform/ui/RectTransform.h"

namespace ct {

class Camera;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas : public Behaviour {
public:
    static constexpr Vector2 kDefaultWorldSize{100, 100};

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;

    /// Screen pixels per canvas unit of a screen-space canvas: its CanvasScaler's
    /// value for the current screen when it has an enabled one, else the value
    /// given to SetScaleFactor (1 by default). Always 1 in world space.
    float scaleFactor() const;
    /// The scale used without a CanvasScaler; values of 0 or less count as 1.
    void SetScaleFactor(float factor) { manualScale_ = factor; }

    /// True when no object above this one has a Canvas.
    bool isRootCanvas() const;
    /// Width and height in canvas units.
    Vector2 size() const;
    /// The frame its children are laid out in.
    LayoutFrame RootFrame() const;
    /// The map from canvas points to the screen now.
    CanvasSpace Space() const;

    /// The same for a given screen size and, in world space, main camera (null:
    /// none), which a layout finds once for all its canvases.
    float ScaleFactorOn(Vector2 screenSize) const;
    Vector2 SizeOn(Vector2 screenSize) const;
    LayoutFrame RootFrameOn(Vector2 screenSize) const;
    CanvasSpace SpaceOn(Vector2 screenSize, const Camera* mainCamera) const;

    static void Reflect(TypeBuilder<Canvas>& t);

private:
    float manualScale_ = 1;
};

} // namespace ct
