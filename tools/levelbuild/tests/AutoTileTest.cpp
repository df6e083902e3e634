// The edge tile of each terrain cell comes from its neighbours.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AutoTile.h"

namespace levelbuild {
namespace {

/// A grid from rows written top row first, '#' solid.
SolidGrid Grid(const std::vector<std::string>& rows)
{
    SolidGrid g(int(rows[0].size()), int(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t x = 0; x < rows[r].size(); ++x) g.Set(int(x), int(rows.size() - 1 - r), rows[r][x] == '#');
    return g;
}

struct Case {
    const char* name;
    std::vector<std::string> rows;
    std::vector<int> tiles;  // top row first, -1 open
};

class AutoTileCases : public ::testing::TestWithParam<Case> {};

TEST_P(AutoTileCases, PicksTheTileOfEveryCell)
{
    const Case& c = GetParam();
    EXPECT_EQ(AutoTile(Grid(c.rows)), c.tiles);
}

// Open rows and columns keep shapes off the map's edges, where the ground is taken to go on.
INSTANTIATE_TEST_SUITE_P(
    Shapes, AutoTileCases,
    ::testing::Values(
        Case{"Block",
             {".....", ".###.", ".###.", ".###.", "....."},
             {-1, -1, -1, -1, -1,
              -1, 2, 1, 3, -1,
              -1, 4, 0, 5, -1,
              -1, 7, 6, 8, -1,
              -1, -1, -1, -1, -1}},
        Case{"ColumnAndSingle",
             {".....", ".#.#.", ".#...", ".#...", "....."},
             {-1, -1, -1, -1, -1,
              -1, 17, -1, 9, -1,
              -1, 18, -1, -1, -1,
              -1, 19, -1, -1, -1,
              -1, -1, -1, -1, -1}},
        // A wall one cell wide standing on a floor: column pieces, then the floor's own edge.
        Case{"WallOnAFloor",
             {"......", ".#....", ".####.", ".####.", "......"},
             {-1, -1, -1, -1, -1, -1,
              -1, 17, -1, -1, -1, -1,
              -1, 4, 1, 1, 3, -1,
              -1, 7, 6, 6, 8, -1,
              -1, -1, -1, -1, -1, -1}},
        Case{"NotchesOfAHole",
             {".......", ".#####.", ".##.##.", ".#####.", ".#####.", "......."},
             {-1, -1, -1, -1, -1, -1, -1,
              -1, 2, 1, 1, 1, 3, -1,
              -1, 4, 5, -1, 4, 5, -1,
              -1, 4, 11, 1, 10, 5, -1,
              -1, 7, 6, 6, 6, 8, -1,
              -1, -1, -1, -1, -1, -1, -1}},
        // The left, right and bottom edges of the map are not edges of the ground.
        Case{"GroundRunsOffTheMap",
             {"...", "###", "###"},
             {-1, -1, -1,
              1, 1, 1,
              0, 0, 0}},
        // A strip one cell tall has no tile with both edges; it takes the top row's.
        Case{"OneCellTallStrip",
             {".....", ".###.", "....."},
             {-1, -1, -1, -1, -1,
              -1, 2, 1, 3, -1,
              -1, -1, -1, -1, -1}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(AutoTile, InnerCornerNotchesFollowTheOpenDiagonal)
{
    // The centre cell of a 3x3 solid block with one diagonal cut away.
    struct Corner {
        std::vector<std::string> rows;
        int tile;
    };
    const Corner corners[] = {
        {{".##", "###", "###"}, 10},
        {{"##.", "###", "###"}, 11},
        {{"###", "###", ".##"}, 12},
        {{"###", "###", "##."}, 13},
    };
    for (const Corner& c : corners) {
        // Pad with an open border so the map's edges play no part.
        std::vector<std::string> rows = {"....."};
        for (const std::string& r : c.rows) rows.push_back("." + r + ".");
        rows.push_back(".....");
        EXPECT_EQ(TileAt(Grid(rows), 2, 2), c.tile) << c.rows[0] << "/" << c.rows[1] << "/" << c.rows[2];
    }
}

TEST(AutoTile, EveryTerrainTileCollidesAndThePlanksDoNot)
{
    std::vector<int> solid = SolidTiles();
    for (int t : {0, 1, 5, 9, 10, 13, 17, 18, 19}) EXPECT_NE(std::find(solid.begin(), solid.end(), t), solid.end()) << t;
    for (int t : {14, 15, 16}) EXPECT_EQ(std::find(solid.begin(), solid.end(), t), solid.end()) << t;
}

} // namespace
} // namespace levelbuild
