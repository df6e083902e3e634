#pragma once
// SceneWriter: lays a checked LevelSource out as a scene file (the object
// format of src/platform/core/SceneReader.h).
//
// What a level scene holds, in file order:
//   LevelManager   prefabs/LevelManager.json (the level manager with its
//                  sounds and translations, and inside it the level canvas);
//                  the source's time budget, music and the spawn point go in
//                  as overrides
//   SpawnPoint     where the character's feet start ('S')
//   Main Camera    prefabs/FollowCamera.json, kept inside the map, with the
//                  theme's backdrop
//   Terrain        a Tilemap of the '#' cells, edge tiles picked by AutoTile,
//                  on the "Ground" layer
//   Water          a Tilemap of the '~' cells in front of everything, and
//                  "dethzone" triggers over them
//   BoundLeft/Right  solid walls beside both map edges, from under the map
//                  to well above its top, that nobody can wall-climb
//   FallZone       a "dethzone" trigger under the whole map and past its sides
//   HillsFar/Near  the theme's hill strips along the whole map
//   the legend's objects and the placed ones, as prefab instances; blocks
//                  (Tilemaps of their own on the "Ground" layer, drawn behind
//                  the terrain) and groups (empty objects), children under
//                  their parents with local positions
//   Finish         prefabs/level/Finish.json ('F'), wired to the results
//                  panel of the canvas and told the next level
//
// The ids of the canvas objects the finish is wired to are listed in
// SceneWriter.cpp; they must match assets/prefabs/LevelCanvas.json.
#include <nlohmann/json.hpp>

#include "LevelSource.h"

namespace levelbuild {

struct CellRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const CellRect&) const = default;
};

/// The cells holding `glyph`, merged into rectangles: each grows right as far
/// as it can, then up while whole rows match, bottom row first.
std::vector<CellRect> MergeCells(const LevelSource& level, char glyph);

/// The scene file of `level`.
nlohmann::json WriteScene(const LevelSource& level);

} // namespace levelbuild
