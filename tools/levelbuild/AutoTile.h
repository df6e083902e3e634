#pragma once
// AutoTile: picks the edge tile of every terrain cell from its neighbours, in
// the frame order every terrain tileset shares (assets/art/world/terrain.artinc):
//
//   0 inner  1 top  2 topleft  3 topright  4 left  5 right  6 bottom
//   7 bottomleft  8 bottomright  9 single  10-13 inner corners (the open
//   diagonal up-left, up-right, down-left, down-right)  17-19 column top,
//   middle, bottom (a run one cell wide)
//
// A strip one cell tall takes the top row's tiles: the tilesets have no tile
// with both a grass cap and a bottom edge, so terrain is best drawn at least
// two cells thick.
#include <vector>

#include "SolidGrid.h"

namespace levelbuild {

namespace tile {
constexpr int Empty = -1;
constexpr int Inner = 0, Top = 1, TopLeft = 2, TopRight = 3, Left = 4, Right = 5, Bottom = 6;
constexpr int BottomLeft = 7, BottomRight = 8, Single = 9;
constexpr int InnerTopLeft = 10, InnerTopRight = 11, InnerBottomLeft = 12, InnerBottomRight = 13;
constexpr int ColumnTop = 17, Column = 18, ColumnBottom = 19;
} // namespace tile

/// The tile of cell (x, y): tile::Empty for an open cell.
int TileAt(const SolidGrid& grid, int x, int y);

/// Every cell's tile, rows from the TOP row down, as Tilemap.tiles lists them.
std::vector<int> AutoTile(const SolidGrid& grid);

/// The tile indices that collide (every terrain tile above; the platform
/// planks 14-16 are drawn only).
std::vector<int> SolidTiles();

} // namespace levelbuild
