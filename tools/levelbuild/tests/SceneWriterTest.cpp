// The scene a level source lays out: what goes where and what it is wired to.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "AutoTile.h"
#include "LevelSource.h"
#include "SceneWriter.h"

namespace levelbuild {
namespace {

using Json = nlohmann::json;

// Eight columns by five rows, with row 0 the last line before "end": the spawn is at cell (0, 2),
// the finish at (7, 2), the pool covers columns 3 and 4 of rows 1 and 2. The positions and tile
// indexes below are worked out from this. The "#1 {}" inside the saw's fields checks that a hash
// or brace in a string neither starts a note nor ends the fields.
const char* const kLevel = R"(theme meadow
time 75
next 3
music audio/music/level2.ogg
horizon 1
legend a prefabs/pickups/Apple.json
legend C prefabs/pickups/CrystalStone.json bottom
place prefabs/pickups/Apple.json 7.25 4
place prefabs/mechanisms/Saw.json 3 4 saw1
set saw1 Blade Saw {"speed": 0.2, "_note": "#1 {}", "targetPositions": [{"ref": "saw1/a", "component": "Transform"}]}
set saw1 . Transform {}
hide saw1
set camera Backdrop SpriteRenderer {"enabled": false}   # a note after the fields
map
........
.a...C..
S..~~..F
###~~###
########
end
)";

class SceneWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        level = ParseLevel(kLevel, "assets/levels/Test.level");
        scene = WriteScene(level);
    }
    // Returns the first object of that name, or null, as a pointer into scene; it holds as long as
    // scene is not changed.
    const Json* Object(const std::string& name) const
    {
        for (const Json& o : scene["objects"])
            if (o.value("name", "") == name) return &o;
        return nullptr;
    }
    // A function that returns a value cannot use ASSERT, so a missing object is recorded as a
    // failure and an empty one stands in. That one is static because a reference to it leaves the
    // function.
    const Json& Must(const std::string& name) const
    {
        const Json* o = Object(name);
        EXPECT_NE(o, nullptr) << name;
        static const Json none = Json::object();
        return o ? *o : none;
    }
    // Finds the first override matching both component and path. An override with no path counts
    // as "", the root of the prefab instance, which is also what a "." in a set line becomes.
    static const Json& Override(const Json& object, const std::string& component, const std::string& path = "")
    {
        for (const Json& o : object["overrides"])
            if (o.value("component", "") == component && o.value("path", "") == path) return o["fields"];
        static const Json none = Json::object();
        ADD_FAILURE() << "no override of " << component << " at \"" << path << "\"";
        return none;
    }

    LevelSource level;
    Json scene;
};

TEST_F(SceneWriterTest, TheLevelManagerTakesTheBudgetTheMusicAndTheSpawnPoint)
{
    const Json& lm = Must("LevelManager");
    EXPECT_EQ(lm["prefab"], "prefabs/LevelManager.json");
    EXPECT_EQ(lm["id"], "lm");  // the finish's references go through this id
    const Json& gm = Override(lm, "GameManager");
    EXPECT_EQ(gm["timeToEnd"], 75);
    EXPECT_EQ(gm["mainClip"], "audio/music/level2.ogg");
    // The id here must equal the one SpawnPoint carries, checked below.
    EXPECT_EQ(gm["spawnPosition"], (Json{{"ref", "spawn"}, {"component", "Transform"}}));
    // The clip goes in twice, to the GameManager and to the AudioSource of the Music object, and
    // the two must agree.
    EXPECT_EQ(Override(lm, "AudioSource", "Music")["clip"], "audio/music/level2.ogg");

    const Json& spawn = Must("SpawnPoint");
    EXPECT_EQ(spawn["id"], "spawn");
    EXPECT_EQ(spawn["transform"]["position"], (Json{0.5, 2.0, 0}));  // feet on the cell's floor
}

TEST_F(SceneWriterTest, TheTerrainIsATilemapOfTheMapOnTheGroundLayer)
{
    const Json& terrain = Must("Terrain");
    EXPECT_EQ(terrain["layer"], "Ground");
    EXPECT_FALSE(terrain.contains("tag"));  // "Ground" as a tag would make the character ride the terrain
    const Json& t = terrain["components"][0]["fields"];
    EXPECT_EQ(terrain["components"][0]["type"], "Tilemap");
    EXPECT_EQ(t["tileset"], "sprites/world/meadow/tileset.json");
    EXPECT_EQ(t["width"], 8);
    EXPECT_EQ(t["height"], 5);
    ASSERT_EQ(t["tiles"].size(), 40u);
    // Top row first: the third row down is the top of the ground beside the pool.
    const Json& tiles = t["tiles"];
    EXPECT_EQ(tiles[0], -1);
    // Tiles are listed from the top row, so cell (x, y) is at (4 - y) * 8 + x; index 3 * 8 + 0 is
    // cell (0, 1).
    EXPECT_EQ(tiles[3 * 8 + 0], 1);   // the map's left edge is no edge of the ground
    EXPECT_EQ(tiles[3 * 8 + 3], -1);  // the water cells hold no terrain
    // A pool is dug into the ground: beside and under it the ground shows no edge.
    EXPECT_EQ(tiles[3 * 8 + 2], 1);
    // Water counts as solid when the neighbours of a terrain cell are looked at. If it counted as
    // open, this cell would get the left-corner tile 2, the one on the other side of the pool 3,
    // and the one under the water 1 instead of 0.
    EXPECT_EQ(tiles[3 * 8 + 5], 1);
    EXPECT_EQ(tiles[4 * 8 + 3], 0);
    EXPECT_EQ(tiles[2 * 8 + 2], -1);
}

TEST_F(SceneWriterTest, WaterIsDrawnInFrontAndKills)
{
    const Json& water = Must("Water");
    const Json& t = water["components"][0]["fields"];
    EXPECT_EQ(t["sortingLayer"], "Foreground");
    // No tile of the water collides, so the character can sink in; the trigger zones below do the
    // killing.
    EXPECT_TRUE(t["solid"].empty());
    // Index 2 * 8 + 3 is cell (3, 2), the upper pool row with open sky above it.
    EXPECT_EQ(t["tiles"][2 * 8 + 3], 0);  // surface where nothing is above
    EXPECT_EQ(t["tiles"][3 * 8 + 3], 4);  // body below the surface

    const Json& zone = Must("WaterZone 1");
    EXPECT_EQ(zone["tag"], "dethzone");
    const Json& box = zone["components"][0];
    EXPECT_EQ(box["type"], "BoxCollider2D");
    // As a trigger the box reports contact without holding the character up.
    EXPECT_EQ(box["fields"]["isTrigger"], true);
    // Both pool cells of two rows in one box, its top a little below the surface.
    EXPECT_EQ(box["fields"]["size"], (Json{2.0, 1.75}));
    // The pool merges into the cells x 3 to 5, y 1 to 3. Lowering the top by 0.25 leaves a height
    // of 1.75, so the centre is x = 3 + 1 = 4 and y = 1 + 0.875 = 1.875.
    EXPECT_EQ(zone["transform"]["position"], (Json{4.0, 1 + 1.75 / 2, 0}));
    // The four pool cells must give one zone, not one per row or cell.
    EXPECT_EQ(Object("WaterZone 2"), nullptr);
}

// Stands outside the fixture because it needs a scene per theme, not the one SetUp builds.
TEST(SceneWriterLiquid, EachThemeFillsItsPoolsWithItsOwnLiquid)
{
    struct Case {
        const char* theme;
        const char* sheet;
        int surface, body;
    } cases[] = {
        {"meadow", "sprites/world/water.json", 0, 4},
        {"sky", "sprites/world/water.json", 0, 4},
        {"caves", "sprites/world/lava.json", 0, 9},
    };
    for (const Case& c : cases) {
        std::string source = kLevel;
        // The theme line holds the only "meadow" in the text, so swapping that word changes the
        // theme and nothing else.
        source.replace(source.find("meadow"), 6, c.theme);
        Json scene = WriteScene(ParseLevel(source, "assets/levels/Test.level"));
        const Json* liquid = nullptr;
        for (const Json& o : scene["objects"])
            if (o.value("name", "") == "Water") liquid = &o;
        // An ASSERT, because the pointer is followed right after.
        ASSERT_NE(liquid, nullptr) << c.theme;
        const Json& t = (*liquid)["components"][0]["fields"];
        EXPECT_EQ(t["tileset"], c.sheet) << c.theme;
        EXPECT_EQ(t["tiles"][2 * 8 + 3], c.surface) << c.theme;
        EXPECT_EQ(t["tiles"][3 * 8 + 3], c.body) << c.theme;
    }
}

TEST_F(SceneWriterTest, TheLevelIsClosedByUnclimbableWallsAndAFatalZoneUnderIt)
{
    // The map is 8 wide and 5 tall; the walls are 2 thick and reach 40 above its top.
    struct Wall {
        const char* name;
        double x;
    };
    // With a thickness of 2, centres at -1 and 9 put the inner faces exactly on the map edges, x =
    // 0 and x = 8.
    for (const Wall& w : {Wall{"BoundLeft", -1.0}, Wall{"BoundRight", 9.0}}) {
        const Json& wall = Must(w.name);
        EXPECT_EQ(wall["layer"], "Default") << "not Ground: the wall ray must not find it";
        EXPECT_FALSE(wall.contains("tag"));
        const Json& box = wall["components"][0]["fields"];
        // A trigger would let the character walk out of the map; a missing field counts as false.
        EXPECT_FALSE(box.value("isTrigger", false));
        const double cy = wall["transform"]["position"][1], h = box["size"][1];
        EXPECT_EQ(wall["transform"]["position"][0], w.x);
        EXPECT_EQ(box["size"][0], 2.0);
        // Top and bottom are checked instead of centre and height: 5 + 40 = 45 and -11 give a
        // height of 56 around y = 17.
        EXPECT_EQ(cy + h / 2, 45.0) << w.name << " top";
        EXPECT_EQ(cy - h / 2, -11.0) << w.name << " bottom: down into the fatal zone";
    }
    const Json& zone = Must("FallZone");
    EXPECT_EQ(zone["tag"], "dethzone");
    const Json& box = zone["components"][0]["fields"];
    EXPECT_EQ(box["isTrigger"], true);
    EXPECT_EQ(zone["transform"]["position"], (Json{4.0, -6.0, 0}));
    // The zone spans x from -20 to 28, which is 20 past both map edges, and y from -11 to -1, so
    // its bottom lines up with that of the walls.
    EXPECT_EQ(box["size"], (Json{48.0, 10.0})) << "under the whole map and well past the walls";
}

TEST_F(SceneWriterTest, LegendObjectsStandOrFloatInTheirCellsAndPlacedOnesWhereTold)
{
    // Apple is at cell (1, 3) with the centre anchor, hence 0.5 added on both axes. The crystal
    // below has the bottom anchor, so its y stays on the cell's floor at 3.0.
    EXPECT_EQ(Must("Apple 1")["transform"]["position"], (Json{1.5, 3.5, 0}));
    EXPECT_EQ(Must("Apple 1")["prefab"], "prefabs/pickups/Apple.json");
    EXPECT_EQ(Must("CrystalStone 1")["transform"]["position"], (Json{5.5, 3.0, 0}));
    // An object without an id is named after its prefab file and a running number. Legend objects
    // are counted first, so the placed apple is number 2, and its position is taken as written
    // with no half cell added.
    EXPECT_EQ(Must("Apple 2")["transform"]["position"], (Json{7.25, 4.0, 0}));
}

TEST_F(SceneWriterTest, NamedPlacementsKeepTheirIdAndTakeTheirSetLinesAsOverrides)
{
    const Json& saw = Must("saw1");
    EXPECT_EQ(saw["id"], "saw1");
    EXPECT_EQ(saw["prefab"], "prefabs/mechanisms/Saw.json");
    EXPECT_EQ(saw["transform"]["position"], (Json{3.0, 4.0, 0}));
    EXPECT_EQ(saw["active"], false);
    // The key is written only for hidden objects.
    EXPECT_FALSE(Must("Apple 2").contains("active"));
    const Json& blade = Override(saw, "Saw", "Blade");
    EXPECT_EQ(blade["speed"], 0.2);
    EXPECT_EQ(blade["targetPositions"][0]["ref"], "saw1/a");
    // Even a set line with empty fields leaves an override; without one, Override would record a
    // failure.
    EXPECT_TRUE(Override(saw, "Transform").empty());  // "." is the instance's root
    // After the writer's own overrides of the camera, so a set line has the last word.
    const Json& last = Must("Main Camera")["overrides"].back();
    EXPECT_EQ(last["path"], "Backdrop");
    // "enabled" is taken out of the fields of the set line and put on the override itself, which
    // leaves the fields empty.
    EXPECT_EQ(last["enabled"], false);  // the override's own switch, not a field
    EXPECT_TRUE(last["fields"].empty());
}

TEST_F(SceneWriterTest, TheCameraStaysInsideTheMapAndShowsTheThemesArt)
{
    const Json& camera = Must("Main Camera");
    const Json& follow = Override(camera, "FollowCamera");
    EXPECT_EQ(follow["useBounds"], true);
    EXPECT_EQ(follow["boundsMin"], (Json{0, 0}));
    // The bounds are the map's own size, 8 by 5, with the origin at its bottom-left corner.
    EXPECT_EQ(follow["boundsMax"], (Json{8, 5}));
    EXPECT_EQ(Override(camera, "SpriteRenderer", "Backdrop")["sprite"], "sprites/world/bg_meadow.json#sky");

    const Json& near = Must("HillsNear")["components"][0]["fields"];
    EXPECT_EQ(near["sprite"], "sprites/world/parallax_meadow.json#near");
    EXPECT_EQ(near["drawMode"], "Tiled");
    EXPECT_EQ(near["sortingLayer"], "Background");
    // The height comes from the "horizon 1" line of the source.
    EXPECT_EQ(Must("HillsNear")["transform"]["position"][1], 1.0);
    // The near strip needs the higher order, or the far hills would cover it.
    EXPECT_GT(Must("HillsNear")["components"][0]["fields"]["orderInLayer"],
              Must("HillsFar")["components"][0]["fields"]["orderInLayer"]);
}

TEST_F(SceneWriterTest, TheFinishKnowsTheNextLevelAndEveryResultsPieceOfTheCanvas)
{
    const Json& finish = Must("Finish");
    EXPECT_EQ(finish["prefab"], "prefabs/level/Finish.json");
    EXPECT_EQ(finish["transform"]["position"], (Json{7.5, 2.0, 0}));
    const Json& f = Override(finish, "Finish");
    EXPECT_EQ(f["nextLevelNumber"], 3);
    int refs = 0;
    // Values that are objects are taken as references; plain ones such as nextLevelNumber are
    // passed over.
    for (auto it = f.begin(); it != f.end(); ++it) {
        if (!it->is_object()) continue;
        ++refs;
        // References run through ids, from the level manager's "lm" into the canvas nested in it.
        // The count after the loop is needed as well, since a field left out would not fail this
        // check.
        EXPECT_EQ(it.value()["ref"].get<std::string>().rfind("lm/canvas/", 0), 0u) << it.key();
    }
    // Every reference field of the finish: overlay, panel and fader, two bars, five labels,
    // three popups and their texts, the buttons' fader and the button handler.
    EXPECT_EQ(refs, 18);
}

TEST_F(SceneWriterTest, TheResultsButtonsOfTheCanvasCallTheFinish)
{
    const Json& lm = Must("LevelManager");
    // Overrides find their object by a path of names, unlike the id paths of references. The
    // buttons sit inside the level manager's prefab, so their clicks are set on that instance.
    const Json& menu = Override(lm, "Button", "LevelCanvas/SafeArea/Results/Buttons/Menu")["onClick"];
    const Json& next = Override(lm, "Button", "LevelCanvas/SafeArea/Results/Buttons/Next")["onClick"];
    ASSERT_EQ(menu.size(), 1u);
    ASSERT_EQ(next.size(), 1u);
    // Taken from the finish object rather than spelled out, so the two stay in step if the id
    // changes.
    EXPECT_EQ(menu[0]["target"]["ref"], Must("Finish")["id"]);
    EXPECT_EQ(menu[0]["operation"], "GoToMenu");
    EXPECT_EQ(next[0]["component"], "Finish");
    EXPECT_EQ(next[0]["operation"], "GoNextLevel");
}

TEST_F(SceneWriterTest, ObjectIdsAreUnique)
{
    std::set<std::string> ids;
    for (const Json& o : scene["objects"])
        if (o.contains("id")) {
            // insert reports false for an id already present. References look objects up by id, so
            // a repeated one would be ambiguous.
            EXPECT_TRUE(ids.insert(o["id"].get<std::string>()).second) << o["id"];
        }
}

TEST(SceneWriterPieces, BlocksAreTerrainOfTheirOwnAndChildrenSitUnderTheirParents)
{
    // The map is just 3 by 2 cells, so most pieces lie outside it; they must be written all the
    // same.
    LevelSource l = ParseLevel("theme caves\ntime 9\nnext 2\n"
                               "block ledge 24 26 3 2\n"
                               "block pillar 10 0 1 3\n"
                               "group wave in ledge\n"
                               "place prefabs/enemies/Pig.json 25.5 28 pig in wave\n"
                               "block step 30 10 2 2 in wave\n"
                               "hide wave\n"
                               "place prefabs/mechanisms/Saw.json 3 4 saw\n"
                               "set saw . Saw {\"target\": {\"ref\": \"ledge\", \"component\": \"Transform\"}}\n"
                               "map\nS.F\n###\nend\n",
                               "pieces.level");
    Json scene = WriteScene(l);
    // The stated return type keeps the result a reference into scene, where a deduced one would
    // copy the object.
    auto find = [&](const std::string& id) -> const Json& {
        for (const Json& o : scene["objects"])
            if (o.value("id", "") == id) return o;
        static const Json none = Json::object();
        ADD_FAILURE() << id;
        return none;
    };
    const Json& ledge = find("ledge");
    EXPECT_EQ(ledge["transform"]["position"], (Json{24.0, 26.0, 0}));
    EXPECT_EQ(ledge["layer"], "Ground");
    EXPECT_EQ(ledge["tag"], "Ground");  // the character rides it when it moves
    EXPECT_FALSE(ledge.contains("prefab"));
    const Json& tilemap = ledge["components"][0]["fields"];
    EXPECT_EQ(ledge["components"][0]["type"], "Tilemap");
    EXPECT_EQ(tilemap["tileset"], "sprites/world/caves/tileset.json");
    // Alone in the air: every edge drawn, the top row first.
    EXPECT_EQ(tilemap["tiles"], (Json{2, 1, 3, 7, 6, 8}));
    EXPECT_EQ(tilemap["solid"], Json(SolidTiles()));
    EXPECT_LT(tilemap["orderInLayer"].get<int>(), 0);  // behind the terrain, where it hides when sunk
    // One cell wide and three tall gives the column pieces: top, middle, bottom.
    EXPECT_EQ(find("pillar")["components"][0]["fields"]["tiles"], (Json{17, 18, 19}));

    // Children are written with local positions; the source gives world ones.
    const Json& wave = find("wave");
    EXPECT_EQ(wave["parent"], "ledge");
    EXPECT_EQ(wave["active"], false);
    // A group has no position in the source and sits at the world origin, so under a ledge at (24,
    // 26) its local position is 0 - 24 and 0 - 26.
    EXPECT_EQ(wave["transform"]["position"], (Json{-24.0, -26.0, 0}));
    EXPECT_FALSE(wave.contains("components"));
    const Json& pig = find("pig");
    EXPECT_EQ(pig["parent"], "wave");
    EXPECT_EQ(pig["prefab"], "prefabs/enemies/Pig.json");
    // The parent is at the world origin, so the local position equals the one in the source.
    // Subtracting the ledge's position here too would count it twice.
    EXPECT_EQ(pig["transform"]["position"], (Json{25.5, 28.0, 0}));
    // Only the hidden group carries the switch; it is not copied to its children.
    EXPECT_FALSE(pig.contains("active"));
    EXPECT_EQ(find("step")["transform"]["position"], (Json{30.0, 10.0, 0}));
    EXPECT_EQ(find("saw")["overrides"][0]["fields"]["target"]["ref"], "ledge");
    EXPECT_FALSE(find("ledge").contains("parent"));
}

// Row 1 is four cells wide but row 2 has a gap at column 2, so the first rectangle cannot grow up.
// The cells left over give a 2 by 2 rectangle and a 1 by 2 one, both starting at row 2, found from
// left to right.
TEST(MergeCells, GrowsRightThenUpBottomRowFirst)
{
    LevelSource l = ParseLevel("theme meadow\ntime 1\nnext 1\nmap\n~~.~\n~~.~\n~~~~\nS..F\nend\n", "m.level");
    std::vector<CellRect> rects = MergeCells(l, '~');
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(rects[0], (CellRect{0, 1, 4, 1}));
    EXPECT_EQ(rects[1], (CellRect{0, 2, 2, 2}));
    EXPECT_EQ(rects[2], (CellRect{3, 2, 1, 2}));
}

} // namespace
} // namespace levelbuild
