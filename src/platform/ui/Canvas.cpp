/*
 * Works out a canvas's scale, size and layout frame, and the map from its points to screen pixels.
 * scaleFactor, size, RootFrame and Space fetch the current screen size, and for Space the main
 * camera, then rely on the On forms, which do the arithmetic. In world space the screen size plays
 * no part in scale or size, so an empty one is passed for those.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Screen.h"

namespace ct {

float Canvas::scaleFactor() const {
    if (renderMode == RenderMode::WorldSpace) return 1;
    return ScaleFactorOn(Screen::Size(engine()));
}

float Canvas::ScaleFactorOn(Vector2 screenSize) const {
    if (renderMode == RenderMode::WorldSpace) return 1;
    if (const CanvasScaler* s = GetComponent<CanvasScaler>(); s && s->enabled) return s->ScaleFor(screenSize);
    // Also reached when the scaler is disabled; the fallback to 1 keeps SizeOn from dividing by
    // zero here.
    return manualScale_ > 0 ? manualScale_ : 1;
}

bool Canvas::isRootCanvas() const {
    for (GameObject* o = gameObject().Parent(); o; o = o->Parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

Vector2 Canvas::size() const {
    if (renderMode == RenderMode::WorldSpace) return SizeOn({});
    return SizeOn(Screen::Size(engine()));
}

Vector2 Canvas::SizeOn(Vector2 screenSize) const {
    if (renderMode == RenderMode::WorldSpace) {
        const RectTransform* rt = GetComponent<RectTransform>();
        return rt ? rt->sizeDelta : kDefaultWorldSize;
    }
    return screenSize / ScaleFactorOn(screenSize);
}

LayoutFrame Canvas::RootFrame() const {
    return RootFrameOn(renderMode == RenderMode::WorldSpace ? Vector2{} : Screen::Size(engine()));
}

LayoutFrame Canvas::RootFrameOn(Vector2 screenSize) const {
    const RectTransform* rt = GetComponent<RectTransform>();
    LayoutFrame f;
    f.size = SizeOn(screenSize);
    f.pivot = rt ? rt->pivot : Vector2{0.5f, 0.5f};
    f.origin = {f.pivot.x * f.size.x, f.pivot.y * f.size.y};
    return f;
}

CanvasSpace Canvas::Space() const {
    return SpaceOn(Screen::Size(engine()), renderMode == RenderMode::WorldSpace ? Camera::Main(scene()) : nullptr);
}

CanvasSpace Canvas::SpaceOn(Vector2 screenSize, const Camera* cam) const {
    CanvasSpace s;
    s.screenSize = screenSize;
    if (renderMode != RenderMode::WorldSpace) {
        float k = ScaleFactorOn(screenSize);
        // Canvas y runs up and screen y down: at 1920 x 1080 and scale 2, canvas point (0, 0)
        // lands on (0, 1080) and (960, 540) on (1920, 0).
        s.origin = {0, s.screenSize.y};
        s.ex = {k, 0};
        s.ey = {0, -k};
        return s;
    }
    if (!cam) {
        // The origin and axes are not computed here, so valid must be checked before they are
        // used.
        s.valid = false;
        return s;
    }
    // Canvas point p sits at local point p - pivot point of the canvas object.
    Vector2 o = RootFrameOn(screenSize).origin;
    const Transform& t = transform();
    auto toScreen = [&](Vector2 local) {
        return cam->WorldToScreen(t.TransformPoint(Vector3{local.x, local.y, 0}), s.screenSize);
    };
    // With a centred pivot and size 100 x 100, o is (50, 50): canvas point (0, 0) is local (-50,
    // -50), and ex is the screen step from there to local (-49, -50).
    s.origin = toScreen(-o);
    s.ex = toScreen(Vector2{1 - o.x, -o.y}) - s.origin;
    s.ey = toScreen(Vector2{-o.x, 1 - o.y}) - s.origin;
    return s;
}

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
    t.Enum("renderMode", &Canvas::renderMode, {"ScreenSpaceOverlay", "WorldSpace"})
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Property<float>("scaleFactor", [](const Canvas& c) { return c.scaleFactor(); },
                         [](Canvas& c, float v) { c.SetScaleFactor(v); });
}

} // namespace ct
