/*
 * Renders a rectangle of a scene into an off-screen surface and saves it as a PNG. Saving first
 * checks everything that can be refused without side effects, then borrows the graphics surface
 * and main camera, draws once, reads the pixels and gives both back. Markers are painted
 * afterwards on the CPU copy, so they need their own world-to-pixel mapping that agrees with the
 * borrowed camera.
 */
#include "platform/render/MapShot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Tilemap.h"

namespace ct {

namespace {

// The walk starts at the object itself, so a renderer on the same object as a Camera counts too,
// not just its descendants.
bool RidesOnACamera(const GameObject& o) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (t->gameObject().GetComponent<Camera>()) return true;
    return false;
}

// The first box replaces `all` instead of growing it, so the starting value of `all` never becomes
// part of the area.
void Take(Bounds2D& all, bool& any, const Bounds2D& b) {
    if (!any) {
        all = b;
        any = true;
        return;
    }
    all.Encapsulate(b.min);
    all.Encapsulate(b.max);
}

// A frame three pixels wide, inside the picture.
void Outline(SDL_Surface* s, SDL_Rect r, Color c) {
    const Uint32 px = SDL_MapRGBA(s->format, Uint8(std::min(c.r, 1.f) * 255), Uint8(std::min(c.g, 1.f) * 255),
                                  Uint8(std::min(c.b, 1.f) * 255), 255);
    const int w = 3;
    // The right and bottom bars start `w` pixels before the far edge: with x = 20 and a width of
    // 10, the right bar starts at 27 and covers 27 to 29.
    SDL_Rect sides[4] = {{r.x, r.y, r.w, w}, {r.x, r.y + r.h - w, r.w, w}, {r.x, r.y, w, r.h}, {r.x + r.w - w, r.y, w, r.h}};
    for (SDL_Rect& side : sides) SDL_FillRect(s, &side, px);
}

} // namespace

Bounds2D MapShot::LevelArea(Scene& scene) {
    Bounds2D tiles, sprites;
    bool anyTiles = false, anySprites = false;
    scene.ForEachLive([&](Component& c) {
        auto* r = dynamic_cast<Renderer2D*>(&c);
        if (!r || RidesOnACamera(r->gameObject())) return;
        if (dynamic_cast<Tilemap*>(r)) Take(tiles, anyTiles, r->Bounds());
        else Take(sprites, anySprites, r->Bounds());
    });
    // Tilemaps win outright: once there is one, sprites lying outside the tiles do not widen the
    // area.
    if (anyTiles) return tiles;
    return anySprites ? sprites : Bounds2D{};
}

bool MapShot::Save(Engine& engine, Scene& scene, const Bounds2D& area, float pixelsPerUnit,
                   const std::vector<MapMarker>& markers, const std::string& path, std::string& error) {
    Graphics* graphics = engine.Service<Graphics>();
    if (!graphics || !graphics->ok()) {
        error = "no renderer";
        return false;
    }
    if (!graphics->headless()) {
        error = "a map is drawn in headless runs only (--headless)";
        return false;
    }
    RenderSystem* world = nullptr;
    for (const auto& sys : scene.systems())
        if (auto* r = dynamic_cast<RenderSystem*>(sys.get())) world = r;
    Camera* camera = world ? world->MainCamera() : nullptr;
    if (!camera) {
        error = "the scene has no main camera";
        return false;
    }
    // Rounded up so that a part of a pixel at the edge still gets a whole one: 10.1 units at 16
    // pixels per unit is 161.6, so 162.
    const double w = std::ceil(double(area.size().x) * pixelsPerUnit), h = std::ceil(double(area.size().y) * pixelsPerUnit);
    // Written as negated comparisons so that NaN, which fails every comparison, is refused here as
    // well.
    if (!(pixelsPerUnit > 0) || !(w >= 1 && h >= 1)) {
        error = "nothing to draw (an empty area or a scale of 0)";
        return false;
    }
    // Must come before the conversions to int below, which are only defined for values an int can
    // hold.
    if (w > kMaxSide || h > kMaxSide) {
        error = "a map of " + std::to_string(int64_t(w)) + " x " + std::to_string(int64_t(h)) +
                " pixels is larger than " + std::to_string(kMaxSide) + " a side; use fewer pixels per unit";
        return false;
    }

    // Size, position and zoom are remembered before anything changes, because the way out below
    // restores all three.
    const int oldWidth = int(graphics->ScreenSize().x), oldHeight = int(graphics->ScreenSize().y);
    Transform& eye = camera->transform();
    const Vector3 oldPosition = eye.position();
    const float oldSize = camera->orthographicSize;
    if (!graphics->ResizeHeadless(int(w), int(h))) {
        error = std::string("cannot make a drawing surface of that size (") + SDL_GetError() + ")";
        graphics->ResizeHeadless(oldWidth, oldHeight);
        return false;
    }
    eye.SetPosition({area.center().x, area.center().y, oldPosition.z});
    // Half the view's height in world units: 160 pixels at 16 per unit gives 5. It uses the
    // rounded-up height, not the area's own, so the scale stays exactly `pixelsPerUnit`.
    camera->orthographicSize = float(h / pixelsPerUnit / 2);
    world->Draw([](const Renderer2D& r) { return RidesOnACamera(r.gameObject()); });
    // The pixels have to be read before the surface is resized back. The null check waits until
    // after the restoring, so a failed read also leaves the camera and surface as they were.
    SDL_Surface* picture = graphics->ReadPixels();
    eye.SetPosition(oldPosition);
    camera->orthographicSize = oldSize;
    graphics->ResizeHeadless(oldWidth, oldHeight);
    if (!picture) {
        error = std::string("cannot read the picture back (") + SDL_GetError() + ")";
        return false;
    }

    const Vector2 screen{float(w), float(h)};
    for (const MapMarker& m : markers) {
        // The same mapping as the camera used: centre of the area at the centre of the picture.
        auto toPixel = [&](Vector2 p) {
            return Vector2{(p.x - area.center().x) * pixelsPerUnit + screen.x / 2,
                           screen.y / 2 - (p.y - area.center().y) * pixelsPerUnit};
        };
        // World y points up and picture y down, so the top-left pixel corner comes from min.x and
        // max.y. With the area centred on (0, 0), 16 pixels per unit and a 160 x 160 picture, the
        // point (1, 2) lands on (96, 48).
        Vector2 a = toPixel({m.area.min.x, m.area.max.y}), b = toPixel({m.area.max.x, m.area.min.y});
        // Six pixels is twice the frame's thickness, so even a marker of no size gets a visible
        // outline whose opposite sides do not overlap.
        Outline(picture, SDL_Rect{int(std::floor(a.x)), int(std::floor(a.y)), std::max(6, int(std::ceil(b.x - a.x))),
                                  std::max(6, int(std::ceil(b.y - a.y)))},
                m.color);
    }

    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // The error code overload does not throw on a file system error; a folder that could not be
    // made shows up as a failed save below.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    const int rc = IMG_SavePNG(picture, path.c_str());
    // Freed before the result is looked at, so both ways out release the picture.
    SDL_FreeSurface(picture);
    if (rc != 0) {
        error = path + ": cannot write the map (" + SDL_GetError() + ")";
        return false;
    }
    return true;
}

} // namespace ct
