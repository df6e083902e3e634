// A whole level in one picture: the map covers the terrain at the asked scale,
// leaves out what rides on the camera, outlines markers, and leaves the camera
// and the screen as they were.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/MapShot.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/SpriteSheet.h"
#include "platform/render/Tilemap.h"
#include "render/RenderFixture.h"
#include "support/TestEngine.h"

namespace ct {
namespace {

// Channels run 0..1 here and 0..255 in the probes: kSky is 0.2, 0.4, 0.8 times 255, which is 51,
// 102, 204.
constexpr Color kGreen{0, 1, 0}, kYellow{1, 1, 0}, kRed{1, 0, 0}, kSky{0.2f, 0.4f, 0.8f};

// Builds a level with a camera, a backdrop riding on it and a strip of ground, so that each test
// can call MapShot on a known layout.
class MapShotScene : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        engine = test::MakeRenderEngine();
        scene = &engine->NewEmptyScene();
        GameObject& cam = scene->CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        camera = cam.AddComponent<Camera>();
        camera->backgroundColor = kSky;
        // Well away from the middle of the terrain, (20, 5), so a camera left where the map was
        // taken would be noticed.
        cam.transform().SetPosition({5, 3, -10});

        // A backdrop on the camera covers its view; a map must not show it.
        GameObject& backdrop = scene->CreateObject("Backdrop");
        backdrop.transform().SetParent(&cam.transform(), false);
        auto* bg = backdrop.AddComponent<SpriteRenderer>();
        // Yellow occurs nowhere else in the scene, so a sky probe tells at once if the backdrop
        // got into the map.
        bg->sprite = Sprite::Make(Texture::Solid(4, 4, kYellow), {0.5f, 0.5f}, 0.1f);
        bg->sortingLayer = "Background";

        // Terrain: 40 x 10 cells from the origin, only the bottom row filled.
        std::string error;
        // A 4-pixel frame at 4 pixels per unit makes each cell one world unit, so 40 x 10 cells
        // cover 40 x 10 units.
        auto sheet = SpriteSheet::Parse(R"({"frames": [{"filename": "g", "frame": {"x":0,"y":0,"w":4,"h":4}}],
                                            "meta": {"image": "tiles.png", "pixelsPerUnit": 4}})",
                                        "test/tiles.json", Texture::Solid(4, 4, kGreen), error);
        // A fatal failure in SetUp also keeps the test body from running.
        ASSERT_TRUE(sheet) << error;
        GameObject& ground = scene->CreateObject("Terrain");
        auto* map = ground.AddComponent<Tilemap>();
        map->tileset = sheet;
        map->width = 40;
        map->height = 10;
        // 400 is 40 x 10 cells, and -1 leaves a cell empty. The loop then puts frame 0 in row 0,
        // the bottom one.
        map->tiles.assign(400, -1);
        for (int x = 0; x < 40; ++x) map->SetTile(x, 0, 0);
        engine->Advance(1);
    }

    // Converts to RGBA32 because PixelOf reads four bytes a pixel, red first. Returns null if
    // loading fails; otherwise the caller frees the surface.
    SDL_Surface* Read(const std::string& file) {
        SDL_Surface* raw = IMG_Load(file.c_str());
        EXPECT_TRUE(raw) << SDL_GetError();
        SDL_Surface* s = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (raw) SDL_FreeSurface(raw);
        return s;
    }

    std::unique_ptr<Engine> engine;
    Scene* scene = nullptr;
    Camera* camera = nullptr;
    test::TempDir dir;
};

TEST_F(MapShotScene, CoversTheTerrainLeavesOutTheBackdropAndPutsTheCameraBack) {
    // The area is the whole tile grid, empty rows included, and the backdrop does not widen it.
    const Bounds2D area = MapShot::LevelArea(*scene);
    EXPECT_EQ(area.min, (Vector2{0, 0}));
    EXPECT_EQ(area.max, (Vector2{40, 10}));

    std::string error, file = dir.File("maps/level.png");
    // World units: 2 x 2 from (10, 1). At 4 pixels per unit its left edge falls at x = 40, and its
    // height spans picture rows 28 to 36.
    const MapMarker spawn{{{10, 1}, {12, 3}}, kRed};
    ASSERT_TRUE(MapShot::Save(*engine, *scene, area, 4, {spawn}, file, error)) << error;

    SDL_Surface* map = Read(file);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->w, 160);
    EXPECT_EQ(map->h, 40);
    // Picture rows count down from the top while world y goes up: ground at y 0..1 lands in rows
    // 36..39, so row 38 hits it. Pixel (44, 32) is world (11, 2), the marker's middle, which must
    // stay unfilled.
    struct Probe {
        const char* what;
        int x, y;
        test::Rgb want;
    } probes[] = {
        {"ground at the far left", 1, 38, {0, 255, 0}},
        {"ground at the far right", 158, 38, {0, 255, 0}},
        {"sky, not the camera's backdrop", 80, 10, {51, 102, 204}},
        {"the marker's left edge", 40, 32, {255, 0, 0}},
        {"inside the marker", 44, 32, {51, 102, 204}},
    };
    for (const Probe& p : probes) {
        test::Rgb got = test::PixelOf(map, p.x, p.y);
        EXPECT_TRUE(test::Near(got, p.want)) << p.what << ": got " << test::ToString(got);
    }
    SDL_FreeSurface(map);

    EXPECT_EQ(camera->transform().position(), (Vector3{5, 3, -10}));
    EXPECT_EQ(camera->orthographicSize, Camera::kDefaultOrthographicSize);
    // The map was 160 x 40, so a screen size not put back would show here.
    EXPECT_EQ(engine->Service<Graphics>()->ScreenSize(), (Vector2{320, 180}));
}

TEST_F(MapShotScene, RefusesWhatItCannotDrawAndSaysWhy) {
    const Bounds2D area = MapShot::LevelArea(*scene);
    // At 1000 pixels per unit the level would be 40000 x 10000 pixels. The other two cases have no
    // scale or no area.
    struct Case {
        const char* what;
        Bounds2D area;
        float ppu;
        const char* says;
    } cases[] = {
        {"too large", area, 1000, "larger than"},
        {"no scale", area, 0, "nothing to draw"},
        {"empty area", Bounds2D{}, 8, "nothing to draw"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(MapShot::Save(*engine, *scene, c.area, c.ppu, {}, dir.File("x.png"), error)) << c.what;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    }
    EXPECT_EQ(engine->Service<Graphics>()->ScreenSize(), (Vector2{320, 180}));

    // Area and scale are those that succeed in the test above, so only the missing camera can
    // cause this refusal.
    camera->gameObject().SetActive(false);
    std::string error;
    EXPECT_FALSE(MapShot::Save(*engine, *scene, area, 4, {}, dir.File("x.png"), error));
    EXPECT_NE(error.find("no main camera"), std::string::npos) << error;
}

} // namespace
} // namespace ct
