#pragma once
// MapShot: a whole level in one picture, for reviewing it at a glance.
//
// Draws the world pass of a scene (no interface, no backdrop riding on the
// camera) over a world rectangle at a
// chosen scale, outlines markers (the spawn, the finish, whatever the caller
// picks) and writes a PNG. The main camera is moved and sized to the rectangle
// for that one drawing and put back, so the game goes on as it was; no frame
// runs. Headless runs only: the drawing surface is resized for the picture
// (at most 16384 pixels a side) and back, which re-uploads textures.
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Bounds2D.h"

namespace ct {

class Engine;
class Scene;

struct MapMarker {
    /// The outlined rectangle, world units.
    Bounds2D area;
    Color color = Color::White();
};

class MapShot {
public:
    static constexpr int kMaxSide = 16384;

    /// What a map of `scene` shows: every tilemap, or when it has none, every
    /// renderer that does not ride on a camera. Empty (min == max) for an empty scene.
    static Bounds2D LevelArea(Scene& scene);

    /// Writes the picture; false with `error` (no headless renderer, no main
    /// camera, a picture too large or empty, the file cannot be written).
    static bool Save(Engine& engine, Scene& scene, const Bounds2D& area, float pixelsPerUnit,
                     const std::vector<MapMarker>& markers, const std::string& path, std::string& error);
};

} // namespace ct
