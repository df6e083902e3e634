/*
 * Picks a scene's main camera and converts between world units and screen pixels. The conversions
 * share one scale, PixelsPerUnit, taken from the screen's height, and flip y because world y goes
 * up.
 */
#include "platform/render/Camera.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/core/Scene.h"
#include "platform/render/Graphics.h"

namespace ct {

Camera* Camera::Main(const Scene& scene) {
    Camera* first = nullptr;
    for (const auto& o : scene.objects()) {
        if (!o->activeInHierarchy() || o->destroyed()) continue;
        for (Camera* c : o->GetComponents<Camera>()) {
            if (!c->enabled) continue;
            // A tagged camera wins at once, even after untagged ones; `first` is only the
            // fallback.
            if (o->CompareTag("MainCamera")) return c;
            if (!first) first = c;
        }
    }
    return first;
}

Vector2 Camera::ScreenSize() const {
    if (const Graphics* g = engine().Service<Graphics>(); g && g->ok()) return g->ScreenSize();
    return {1280, 720};
}

// With the default size, 720 pixels over 11.25 units give 64 pixels per unit.
float Camera::PixelsPerUnit(Vector2 screen) const { return screen.y / (2 * Half()); }

// A screen without height has no aspect, so the view counts as square instead of dividing by zero.
float Camera::HalfWidth(Vector2 screen) const { return screen.y > 0 ? Half() * screen.x / screen.y : Half(); }

Vector2 Camera::WorldToScreen(Vector3 world, Vector2 screen) const {
    Vector3 c = transform().position();
    float ppu = PixelsPerUnit(screen);
    return {(world.x - c.x) * ppu + screen.x / 2, screen.y / 2 - (world.y - c.y) * ppu};
}

// Inverse of WorldToScreen for x and y; the screen height must not be 0, as the scale divides
// here.
Vector3 Camera::ScreenToWorld(Vector2 pixel, Vector2 screen) const {
    Vector3 c = transform().position();
    float ppu = PixelsPerUnit(screen);
    return {c.x + (pixel.x - screen.x / 2) / ppu, c.y + (screen.y / 2 - pixel.y) / ppu, 0};
}

Bounds2D Camera::ViewBounds(Vector2 screen) const {
    Vector2 c = transform().position().xy();
    return Bounds2D::FromCenterSize(c, {2 * HalfWidth(screen), 2 * Half()});
}

void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.Field("orthographicSize", &Camera::orthographicSize, FieldRange::ColliderSize()).Field("backgroundColor", &Camera::backgroundColor);
}

} // namespace ct
