// Tilemap cells and the merged colliders made from solid tiles.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Tilemap.h"
#include "render/RenderFixture.h"

namespace ct {
namespace {

// Draws a map from text rows, top row first: '#' is tile 1 (solid), '.' tile 0
// (drawn, not solid), ' ' empty.
void Fill(Tilemap& map, const std::vector<std::string>& rows) {
    // The first row sets the width, so there must be at least one row and all rows must be equally
    // long; otherwise tiles would not hold width * height entries.
    map.height = int(rows.size());
    map.width = int(rows.front().size());
    map.tiles.clear();
    // Cells are stored row by row from the top, while cell y counts up from the bottom, so cell
    // (x, y) sits at index (height - 1 - y) * width + x.
    for (const std::string& row : rows)
        for (char c : row) map.tiles.push_back(c == '#' ? 1 : c == '.' ? 0 : -1);
    map.solid = {1};
}

// The map stands away from the origin and has a tag and a layer of its own, so tests can tell
// world positions from local ones and see what the collider object takes over.
class TilemapColliders : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        engine = test::MakeRenderEngine();
        scene = &engine->NewEmptyScene();
        GameObject& o = scene->CreateObject("Level");
        o.SetTag("Ground");
        o.SetLayer(6);
        o.transform().SetPosition({-4, -2, 0});
        map = o.AddComponent<Tilemap>();
    }
    // Gives an empty list while the map has no collider object, so callers can check the count
    // without a null test.
    std::vector<BoxCollider2D*> Boxes() const {
        GameObject* holder = map->colliderObject();
        return holder ? holder->GetComponents<BoxCollider2D>() : std::vector<BoxCollider2D*>{};
    }

    std::unique_ptr<Engine> engine;
    Scene* scene = nullptr;
    Tilemap* map = nullptr;
};

TEST_F(TilemapColliders, CellsReadTopRowFirst) {
    Fill(*map, {"#..", " #."});
    // y = 1 is the upper of the two rows, so this reads the first character of the first string.
    EXPECT_EQ(map->GetTile(0, 1), 1);
    EXPECT_EQ(map->GetTile(0, 0), -1);
    EXPECT_EQ(map->GetTile(1, 0), 1);
    EXPECT_EQ(map->GetTile(3, 0), -1);  // outside
    EXPECT_TRUE(map->IsSolid(1, 0));
    EXPECT_FALSE(map->IsSolid(2, 0));
    map->SetTile(2, 0, 1);
    // Cell (2, 0) in a 3 x 2 map is stored at (2 - 1 - 0) * 3 + 2 = 5.
    EXPECT_EQ(map->tiles[5], 1);
    // Cells are one unit wide and centers are in world space: -4 + 0.5 and -2 + 0.5.
    EXPECT_EQ(map->CellCenter(0, 0), (Vector2{-3.5f, -1.5f}));
}

TEST_F(TilemapColliders, BlockAndColumnMergeIntoTwoBoxes) {
    // A 10 x 3 block with a 1 x 3 column standing on its left end: 33 solid cells.
    Fill(*map, {"#.........",
                "#.........",
                "#.........",
                "##########",
                "##########",
                "##########"});
    // Rectangles are x, y, width, height in cells, bottom one first. The column starts at y = 3,
    // on top of the block, and the '.' cells beside it are left out.
    EXPECT_EQ(map->SolidRects(), (std::vector<CellRect>{{0, 0, 10, 3}, {0, 3, 1, 3}}));

    map->RebuildColliders();
    GameObject* holder = map->colliderObject();
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->Parent(), &map->gameObject());
    // The boxes sit on a child object, which has to carry the map's tag and layer for collisions
    // to be recognised as the map's.
    EXPECT_EQ(holder->tag(), "Ground");
    EXPECT_EQ(holder->layer(), 6);
    std::vector<BoxCollider2D*> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0]->size, (Vector2{10, 3}));
    // An offset is the rectangle's center relative to the map, without its position of (-4, -2):
    // 10 / 2 = 5 and 3 / 2 = 1.5. For the column, y is 3 + 3 / 2 = 4.5.
    EXPECT_EQ(boxes[0]->offset, (Vector2{5, 1.5f}));
    EXPECT_EQ(boxes[1]->size, (Vector2{1, 3}));
    EXPECT_EQ(boxes[1]->offset, (Vector2{0.5f, 4.5f}));
}

TEST_F(TilemapColliders, MergingCoversEverySolidCellExactlyOnce) {
    const std::vector<std::vector<std::string>> maps = {
        {"# # #", "#####"},
        {"##  ##", "######", "  ##  "},
        {"#.#", ".#.", "#.#"},
        {"    ", "    "},
        {"###", "###", "###"},
    };
    // The first map gives its full bottom row plus three single cells, 4 in all. The second gives
    // 3 because the bottom pair also takes the two cells above it, leaving a 2 x 2 block on either
    // side. Cells touching only at corners do not merge, hence 5.
    const size_t expectedCount[] = {4, 3, 5, 0, 1};
    for (size_t m = 0; m < maps.size(); ++m) {
        Fill(*map, maps[m]);
        std::vector<CellRect> rects = map->SolidRects();
        EXPECT_EQ(rects.size(), expectedCount[m]) << "map " << m;
        std::vector<int> cover(size_t(map->width * map->height), 0);
        for (const CellRect& r : rects)
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x) {
                    EXPECT_TRUE(map->IsSolid(x, y)) << "map " << m << " cell " << x << "," << y;
                    ++cover[size_t(y * map->width + x)];
                }
        // A count of 0 on a solid cell is a gap and a count of 2 an overlap; both fail here.
        for (int y = 0; y < map->height; ++y)
            for (int x = 0; x < map->width; ++x)
                EXPECT_EQ(cover[size_t(y * map->width + x)], map->IsSolid(x, y) ? 1 : 0)
                    << "map " << m << " cell " << x << "," << y;
    }
}

TEST_F(TilemapColliders, RebuildReplacesTheOldBoxes) {
    Fill(*map, {"###", "   ", "###"});
    map->RebuildColliders();
    engine->Advance(1);
    // The empty middle row keeps the two solid rows apart, so they cannot merge.
    ASSERT_EQ(Boxes().size(), 2u);
    Fill(*map, {"###", "###", "###"});
    map->RebuildColliders();
    engine->Advance(1);  // the old boxes go at the end of the frame
    std::vector<BoxCollider2D*> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->size, (Vector2{3, 3}));
    // A single child shows that repeated rebuilds do not pile up collider objects under the map.
    EXPECT_EQ(map->transform().childCount(), 1);
}

TEST_F(TilemapColliders, CreationBuildsTheBoxesFromSceneData) {
    // As a scene load does it: fields first, creation hooks after.
    scene->BeginBuilding();
    GameObject& o = scene->CreateObject("Loaded");
    auto* loaded = o.AddComponent<Tilemap>();
    Fill(*loaded, {"##", "##"});
    scene->FinishBuilding();
    // The boxes come from the tiles, so this has to follow Fill. RebuildColliders is not called
    // here: creation alone must build them.
    scene->RunCreation(o);
    GameObject* holder = loaded->colliderObject();
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->GetComponents<BoxCollider2D>().size(), 1u);
}

} // namespace
} // namespace ct

namespace ct {
namespace {

// A context for setting plain fields, which need no scene objects; a field that did ask for a
// reference would throw.
class NoRefs : public ReadContext {
public:
    explicit NoRefs(Engine& e) : ReadContext(e.assets(), e.project(), e.types()) {}
    GameObject* ResolveObject(const Json&) override { throw FieldError("no references here"); }
};

// A map of two billion rows would ask for gigabytes before a tile is read.
TEST(TilemapLimits, SidesBeyondTheBoundAreRefusedAndKeepTheMap) {
    auto engine = test::MakeRenderEngine();
    Scene& scene = engine->NewEmptyScene();
    Tilemap* map = scene.CreateObject("Map").AddComponent<Tilemap>();
    map->width = 40;
    map->height = 12;
    NoRefs ctx(*engine);
    const TypeInfo* info = engine->types().Find("Tilemap");
    ASSERT_NE(info, nullptr);
    for (const char* field : {"width", "height"}) {
        // The largest int, a negative side, and 2049, one past the greatest side accepted.
        for (Json value : {Json(2147483647), Json(-1), Json(2049)}) {
            SCOPED_TRACE(std::string(field) + " " + value.dump());
            // Goes through the reflected setter because the check is there; assigning the member
            // directly, as above, bypasses it.
            EXPECT_THROW(info->FindField(field)->set(*map, value, ctx), FieldError);
        }
    }
    // 2048 is the bound itself and must still be accepted. The width stays at 40 because the
    // refused values left it untouched.
    info->FindField("height")->set(*map, Json(2048), ctx);
    EXPECT_EQ(map->width, 40);
    EXPECT_EQ(map->height, 2048);
}

} // namespace
} // namespace ct
