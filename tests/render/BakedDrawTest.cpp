// The baked drawing paths give the pixels an ideal renderer would: a tilemap
// drawn from its chunk textures and a tiled sprite drawn from its repeated
// picture are checked pixel by pixel against a model that samples, for every
// screen pixel, the texture pixel it lies in. The camera sits at fractional
// positions, so chunks, tiles and texture pixels are cut by the screen's edges.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/SpriteSheet.h"
#include "platform/render/Tilemap.h"
#include "render/RenderFixture.h"

namespace ct {
namespace {

using test::Rgb;

constexpr Color kBackground{0.2f, 0.2f, 0.2f};
constexpr int kScreenW = 320, kScreenH = 180;  // 16 screen pixels per unit

/// Pixel (x, y) of a 4 x 4 frame `f`: every frame and every pixel a different
/// colour; the pixel (1, 2) of odd frames is transparent.
SDL_Color FramePixel(int f, int x, int y) {
    if (f % 2 == 1 && x == 1 && y == 2) return {0, 0, 0, 0};
    return {Uint8(40 + 50 * f), Uint8(30 + 50 * x), Uint8(20 + 50 * y), 255};
}

/// Three 4 x 4 frames side by side at 4 pixels per unit (one unit a cell).
std::shared_ptr<SpriteSheet> MakeTileset() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 12, 4, 32, SDL_PIXELFORMAT_RGBA32);
    for (int f = 0; f < 3; ++f)
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                SDL_Color c = FramePixel(f, x, y);
                SDL_Rect px{f * 4 + x, y, 1, 1};
                SDL_FillRect(s, &px, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
            }
    const char* json = R"({"frames": [
        {"filename": "a", "frame": {"x": 0, "y": 0, "w": 4, "h": 4}},
        {"filename": "b", "frame": {"x": 4, "y": 0, "w": 4, "h": 4}},
        {"filename": "c", "frame": {"x": 8, "y": 0, "w": 4, "h": 4}}],
        "meta": {"image": "tiles.png", "size": {"w": 12, "h": 4}, "pixelsPerUnit": 4}})";
    std::string error;
    auto sheet = SpriteSheet::Parse(json, "test/tiles.json", Texture::FromSurface(s), error);
    EXPECT_TRUE(sheet) << error;
    return sheet;
}

/// Cell (x, y) of the test map: a pattern with holes, across several chunks.
int CellTile(int x, int y) {
    int v = (x * 7 + y * 3) % 5;
    return v >= 3 ? -1 : v;
}

Rgb Blend(SDL_Color c) {
    Rgb bg{int(kBackground.r * 255 + 0.5f), int(kBackground.g * 255 + 0.5f), int(kBackground.b * 255 + 0.5f)};
    return c.a == 0 ? bg : Rgb{c.r, c.g, c.b};
}

struct CameraAt {
    float x, y;
};

class BakedDraw : public ::testing::TestWithParam<CameraAt> {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        engine = test::MakeRenderEngine(kScreenW, kScreenH);
        scene = &engine->NewEmptyScene();
        GameObject& cam = scene->CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<Camera>()->backgroundColor = kBackground;
        cam.transform().SetPosition({GetParam().x, GetParam().y, 0});
        tileset = MakeTileset();
    }

    /// Compares the screenshot with `model(x, y)` at every pixel; reports the first
    /// misses. Then again under a renderer made anew: the baked textures let their
    /// pixels go once drawn and must bake the same ones for the new GPU copies.
    void ExpectPicture(const std::function<Rgb(int, int)>& model) {
        Graphics* graphics = engine->Service<Graphics>();
        for (int pass = 0; pass < 2; ++pass) {
            const char* when = pass == 0 ? "first drawn" : "under a new renderer";
            if (pass == 1) {
                ASSERT_TRUE(graphics->ResizeHeadless(kScreenW, kScreenH));
            }
            SDL_Surface* shot = graphics->CaptureFrame();
            ASSERT_TRUE(shot);
            int misses = 0;
            for (int y = 0; y < kScreenH; ++y)
                for (int x = 0; x < kScreenW; ++x) {
                    Rgb want = model(x, y), got = test::PixelOf(shot, x, y);
                    if (got.r == want.r && got.g == want.g && got.b == want.b) continue;
                    if (++misses <= 5)
                        ADD_FAILURE() << when << ": pixel (" << x << ", " << y << "): got " << test::ToString(got)
                                      << ", want " << test::ToString(want);
                }
            EXPECT_EQ(misses, 0) << when;
            SDL_FreeSurface(shot);
        }
    }

    /// Screen x of world x (the camera's view: 16 pixels a unit, rounded as cell edges are).
    int ScreenX(float wx) const { return int(std::lround((wx - GetParam().x) * 16 + kScreenW / 2.f)); }
    int ScreenY(float wy) const { return int(std::lround(kScreenH / 2.f - (wy - GetParam().y) * 16)); }

    /// A 40 x 20 map from (-20, -10) (chunks of 16 cut by every screen edge), cell (x, y) holding `tileAt(x, y)`.
    Tilemap& AddMap(const std::function<int(int, int)>& tileAt) {
        GameObject& o = scene->CreateObject("Map");
        o.transform().SetPosition({-20, -10, 0});
        auto* map = o.AddComponent<Tilemap>();
        map->tileset = tileset;
        map->width = 40;
        map->height = 20;
        for (int y = 0; y < map->height; ++y)
            for (int x = 0; x < map->width; ++x) map->SetTile(x, y, tileAt(x, y));
        return *map;
    }

    /// The picture of that map: every screen pixel shows the texel of the cell it lies in.
    void ExpectMap(const std::function<int(int, int)>& tileAt) {
        const int left = ScreenX(-20), top = ScreenY(10);
        ExpectPicture([&](int sx, int sy) {
            int px = sx - left, py = sy - top;  // screen pixels from the map's top-left
            if (px < 0 || py < 0 || px >= 40 * 16 || py >= 20 * 16) return Blend({0, 0, 0, 0});
            int tile = tileAt(px / 16, 19 - py / 16);
            if (tile < 0) return Blend({0, 0, 0, 0});
            return Blend(FramePixel(tile, (px % 16) / 4, (py % 16) / 4));
        });
    }

    std::unique_ptr<Engine> engine;
    Scene* scene = nullptr;
    std::shared_ptr<SpriteSheet> tileset;
};

TEST_P(BakedDraw, TilemapShowsEveryCellPixelWhereTheCellLies) {
    Tilemap& map = AddMap(CellTile);
    ExpectMap(CellTile);

    // A changed cell is drawn anew.
    int builds = map.chunks().builds();
    map.SetTile(20, 10, 2);
    ExpectMap([](int x, int y) { return x == 20 && y == 10 ? 2 : CellTile(x, y); });
    EXPECT_EQ(map.chunks().builds(), builds + 1);
}

TEST_P(BakedDraw, SparseChunksAreDrawnOnlyWhereTheirCellsLieAndAtTheSamePixels) {
    // Chunks whose cells sit in their middle (an island, a ledge, one lone cell): only the
    // part with pixels is drawn, and each pixel lands where the whole chunk would put it.
    auto tileAt = [](int x, int y) {
        if (x >= 5 && x <= 9 && y >= 6 && y <= 8) return (x + y) % 3;  // an island inside chunk (0, 0)
        if (x >= 19 && x <= 30 && y == 15) return 1;                    // a ledge of frame b (a hole per cell)
        if (x == 35 && y == 2) return 2;                                 // a lone cell
        return -1;
    };
    AddMap(tileAt);
    ExpectMap(tileAt);
}

TEST(TextureContent, IsTheBoxOfEveryPixelThatIsNotWhollyTransparent) {
    struct Case {
        const char* what;
        std::vector<SDL_Rect> painted;
        Uint8 alpha;
        PixelRect content;
        bool opaque;
    };
    const Case cases[] = {
        {"nothing painted", {}, 255, {0, 0, 0, 0}, false},
        {"everything opaque", {{0, 0, 8, 6}}, 255, {0, 0, 8, 6}, true},
        {"one faint pixel", {{5, 4, 1, 1}}, 1, {5, 4, 1, 1}, false},
        {"two corners", {{1, 0, 2, 1}, {6, 5, 1, 1}}, 255, {1, 0, 6, 6}, false},
        {"a strip at the bottom", {{0, 3, 8, 3}}, 200, {0, 3, 8, 3}, false},
    };
    Log::SetEcho(false);
    auto engine = test::MakeRenderEngine(16, 16);
    Graphics& graphics = *engine->Service<Graphics>();
    for (const Case& c : cases) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 6, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, 0);
        for (const SDL_Rect& r : c.painted) SDL_FillRect(s, &r, SDL_MapRGBA(s->format, 10, 20, 30, c.alpha));
        auto texture = Texture::FromSurface(s);
        ASSERT_TRUE(texture->Bind(graphics.life())) << c.what;
        EXPECT_EQ(texture->content(), c.content) << c.what;
        EXPECT_EQ(texture->opaque(), c.opaque) << c.what;
    }
}

TEST_P(BakedDraw, TiledSpriteRepeatsFromItsTopLeftAndCutsTheLastTiles) {
    // Frames "a" (opaque, every pixel its own colour) and "b" (one transparent pixel)
    // repeated over 23.5 x 13.25 units from (-12, 7) down: more than the screen.
    for (int frame : {0, 1}) {
        SCOPED_TRACE(frame == 0 ? "opaque tile" : "tile with a hole");
        GameObject& o = scene->CreateObject("Sky");
        auto* r = o.AddComponent<SpriteRenderer>();
        r->sprite = tileset->FrameSprite(frame);
        r->sprite->pivot = {0, 1};
        r->drawMode = SpriteDrawMode::Tiled;
        r->size = {23.5f, 13.25f};
        o.transform().SetPosition({-12, 7, 0});

        const int left = ScreenX(-12), top = ScreenY(7);
        const int right = left + int(std::lround(23.5f * 4)) * 4, bottom = top + int(std::lround(13.25f * 4)) * 4;
        ExpectPicture([&](int sx, int sy) {
            if (sx < left || sy < top || sx >= right || sy >= bottom) return Blend({0, 0, 0, 0});
            int tx = ((sx - left) / 4) % 4, ty = ((sy - top) / 4) % 4;
            return Blend(FramePixel(frame, tx, ty));
        });
        scene->Destroy(&o);
        engine->Advance(1);
    }
}

/// The camera at the origin only, where a position of half a pixel is exact.
class BakedDrawAtOrigin : public BakedDraw {};

TEST_P(BakedDrawAtOrigin, TiledSpriteHalfAPixelLeftOfTheScreenKeepsEveryTexelEdge) {
    // At x = -2.5 screen pixels the rounded texel edges step by 5 once (-3, then 2, 6,
    // ...): the tiles must show that step, as the stretch of the whole area does,
    // not shift every texel by a pixel.
    GameObject& o = scene->CreateObject("Sky");
    auto* r = o.AddComponent<SpriteRenderer>();
    r->sprite = tileset->FrameSprite(0);
    r->sprite->pivot = {0, 1};
    r->drawMode = SpriteDrawMode::Tiled;
    r->size = {12, 6};
    const float x = -162.5f / 16;  // screen x -2.5
    o.transform().SetPosition({x, 5, 0});
    const float left = -2.5f;
    const int top = ScreenY(5);
    auto edge = [&](int i) { return int(std::lround(left + 4.f * float(i))); };
    ExpectPicture([&](int sx, int sy) {
        if (sy < top || sy >= top + 6 * 16 || sx >= edge(12 * 4)) return Blend({0, 0, 0, 0});
        int i = 0;
        while (edge(i + 1) <= sx) ++i;
        return Blend(FramePixel(0, i % 4, ((sy - top) / 4) % 4));
    });
}

TEST_P(BakedDraw, OneColourTilesAreDrawnAsAFillAndTheirOtherPixels) {
    // A sky tile of one colour with two other pixels, over more than the screen (the
    // first thing drawn), and a second such tile over a smaller area on top of it.
    auto flatTile = [](SDL_Color ground, SDL_Color a, SDL_Color b) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, ground.r, ground.g, ground.b, 255));
        SDL_Rect p1{1, 0, 1, 1}, p2{3, 3, 1, 1};
        SDL_FillRect(s, &p1, SDL_MapRGBA(s->format, a.r, a.g, a.b, 255));
        SDL_FillRect(s, &p2, SDL_MapRGBA(s->format, b.r, b.g, b.b, 255));
        auto sprite = Sprite::Make(Texture::FromSurface(s), {0, 1}, 4);
        return sprite;
    };
    const SDL_Color sky{85, 174, 240, 255}, cloud{246, 242, 234, 255}, star{255, 255, 0, 255};
    const SDL_Color earth{120, 80, 40, 255}, stone{90, 90, 90, 255}, root{200, 30, 30, 255};
    auto add = [&](const char* name, std::shared_ptr<Sprite> sprite, Vector2 at, Vector2 size, int order) {
        GameObject& o = scene->CreateObject(name);
        auto* r = o.AddComponent<SpriteRenderer>();
        r->sprite = std::move(sprite);
        r->drawMode = SpriteDrawMode::Tiled;
        r->size = size;
        r->orderInLayer = order;
        o.transform().SetPosition({at.x, at.y, 0});
    };
    add("Sky", flatTile(sky, cloud, star), {-14, 9}, {29.5f, 18.25f}, 0);
    add("Ground", flatTile(earth, stone, root), {-5.3f, 1.7f}, {6.25f, 3.5f}, 1);
    auto pixel = [](SDL_Color ground, SDL_Color a, SDL_Color b, int tx, int ty) {
        return tx == 1 && ty == 0 ? a : tx == 3 && ty == 3 ? b : ground;
    };
    const int skyL = ScreenX(-14), skyT = ScreenY(9);
    const int skyR = skyL + int(std::lround(29.5f * 4)) * 4, skyB = skyT + int(std::lround(18.25f * 4)) * 4;
    const int gL = ScreenX(-5.3f), gT = ScreenY(1.7f);
    const int gR = gL + int(std::lround(6.25f * 4)) * 4, gB = gT + int(std::lround(3.5f * 4)) * 4;
    ExpectPicture([&](int sx, int sy) {
        if (sx >= gL && sy >= gT && sx < gR && sy < gB)
            return Blend(pixel(earth, stone, root, ((sx - gL) / 4) % 4, ((sy - gT) / 4) % 4));
        if (sx < skyL || sy < skyT || sx >= skyR || sy >= skyB) return Blend({0, 0, 0, 0});
        return Blend(pixel(sky, cloud, star, ((sx - skyL) / 4) % 4, ((sy - skyT) / 4) % 4));
    });
}

TEST_P(BakedDraw, OnlyChunksOnScreenCostDrawCalls) {
    // 200 x 16 cells: the screen (20 units wide) sees two or three chunks of 16.
    GameObject& o = scene->CreateObject("Map");
    o.transform().SetPosition({-100, -8, 0});
    auto* map = o.AddComponent<Tilemap>();
    map->tileset = tileset;
    map->width = 200;
    map->height = 16;
    for (int y = 0; y < map->height; ++y)
        for (int x = 0; x < map->width; ++x) map->SetTile(x, y, 0);
    engine->SetDrawEveryFrame(true);
    engine->Advance(1);
    // The clear, then at most nine copies for each of at most three chunks.
    EXPECT_LE(engine->frameStats().drawCalls, 1 + 3 * 9);
    EXPECT_GE(engine->frameStats().drawCalls, 2);
    EXPECT_TRUE(engine->frameStats().drawn);
}

INSTANTIATE_TEST_SUITE_P(Cameras, BakedDraw,
                         ::testing::Values(CameraAt{0, 0}, CameraAt{0.3f, -0.45f}, CameraAt{-3.71f, 2.13f},
                                           CameraAt{7.05f, -0.02f}),
                         [](const ::testing::TestParamInfo<CameraAt>& info) {
                             return "at" + std::to_string(info.index);
                         });

INSTANTIATE_TEST_SUITE_P(Camera, BakedDrawAtOrigin, ::testing::Values(CameraAt{0, 0}));

TEST(BakedDrawSeams, ChunksMeetWithoutAGapAtAScaleOfWholeAndFractionalPixels) {
    // A solid map four chunks wide under a camera whose scale is not a whole number of
    // pixels a unit: wherever the camera stands, no background shows between chunks.
    Log::SetEcho(false);
    auto engine = test::MakeRenderEngine(kScreenW, kScreenH);
    Scene& scene = engine->NewEmptyScene();
    GameObject& cam = scene.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    auto* camera = cam.AddComponent<Camera>();
    camera->backgroundColor = kBackground;
    GameObject& o = scene.CreateObject("Map");
    o.transform().SetPosition({-32, -12, 0});
    auto* map = o.AddComponent<Tilemap>();
    map->tileset = MakeTileset();
    map->width = 64;
    map->height = 24;
    for (int y = 0; y < map->height; ++y)
        for (int x = 0; x < map->width; ++x) map->SetTile(x, y, 0);
    const Rgb bg = Blend({0, 0, 0, 0});
    for (float ppu : {13.3f, 16.0f, 17.77f}) {
        camera->orthographicSize = kScreenH / 2.f / ppu;
        for (int step = 0; step < 24; ++step) {
            cam.transform().SetPosition({-8.f + step * 0.693f, 0.37f * step - 4, 0});
            SDL_Surface* shot = engine->Service<Graphics>()->CaptureFrame();
            ASSERT_TRUE(shot);
            int gaps = 0;
            for (int y = 0; y < kScreenH; ++y)
                for (int x = 0; x < kScreenW; ++x) {
                    Rgb got = test::PixelOf(shot, x, y);
                    if (got.r == bg.r && got.g == bg.g && got.b == bg.b && ++gaps == 1)
                        ADD_FAILURE() << "background at (" << x << ", " << y << ") with " << ppu
                                      << " pixels a unit, camera step " << step;
                }
            SDL_FreeSurface(shot);
            if (gaps) return;
        }
    }
}

TEST(HeadlessFrames, DrawNothingUntilAScreenshotAsks) {
    Log::SetEcho(false);
    auto engine = test::MakeRenderEngine(64, 36);
    Scene& scene = engine->NewEmptyScene();
    GameObject& cam = scene.CreateObject("Main Camera");
    auto* camera = cam.AddComponent<Camera>();
    camera->backgroundColor = {1, 0, 0};
    engine->Advance(3);
    EXPECT_FALSE(engine->frameStats().drawn);
    EXPECT_EQ(engine->frameStats().drawCalls, 0);

    // Changed after the last frame, shown by the screenshot all the same.
    camera->backgroundColor = {0, 0, 1};
    SDL_Surface* shot = engine->Service<Graphics>()->CaptureFrame();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(test::Near(test::PixelOf(shot, 10, 10), Rgb{0, 0, 255})) << test::ToString(test::PixelOf(shot, 10, 10));
    SDL_FreeSurface(shot);
}

} // namespace
} // namespace ct
