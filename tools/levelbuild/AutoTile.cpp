/*
 * Chooses a tile for each cell from which of its eight neighbours are solid, and lists the results
 * row by row. Edge cells ask about positions outside the grid, so Solid must accept those.
 */
#include "AutoTile.h"

namespace levelbuild {

int TileAt(const SolidGrid& g, int x, int y)
{
    if (!g.Solid(x, y)) return tile::Empty;
    const bool up = g.Solid(x, y + 1), down = g.Solid(x, y - 1);
    const bool left = g.Solid(x - 1, y), right = g.Solid(x + 1, y);

    // Tested first, because a one-wide run is open on both sides and would otherwise match the
    // left-hand tiles.
    if (!left && !right) {
        if (!up) return down ? tile::ColumnTop : tile::Single;
        return down ? tile::Column : tile::ColumnBottom;
    }
    if (!up) return !left ? tile::TopLeft : !right ? tile::TopRight : tile::Top;
    if (!down) return !left ? tile::BottomLeft : !right ? tile::BottomRight : tile::Bottom;
    if (!left) return tile::Left;
    if (!right) return tile::Right;
    // Surrounded on all four sides: only an open diagonal shows, as a notch.
    if (!g.Solid(x - 1, y + 1)) return tile::InnerTopLeft;
    if (!g.Solid(x + 1, y + 1)) return tile::InnerTopRight;
    if (!g.Solid(x - 1, y - 1)) return tile::InnerBottomLeft;
    if (!g.Solid(x + 1, y - 1)) return tile::InnerBottomRight;
    return tile::Inner;
}

std::vector<int> AutoTile(const SolidGrid& grid)
{
    std::vector<int> tiles;
    tiles.reserve(std::size_t(grid.width()) * grid.height());
    // y grows upwards, so counting down puts cell (x, y) at index (height - 1 - y) * width + x.
    for (int y = grid.height() - 1; y >= 0; --y)
        for (int x = 0; x < grid.width(); ++x)
            tiles.push_back(TileAt(grid, x, y));
    return tiles;
}

std::vector<int> SolidTiles()
{
    std::vector<int> solid;
    for (int i = 0; i <= 13; ++i) solid.push_back(i);
    for (int i = 17; i <= 19; ++i) solid.push_back(i);
    return solid;
}

} // namespace levelbuild
