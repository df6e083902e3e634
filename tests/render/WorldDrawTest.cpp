// The world pass, end to end: a scene built in code is drawn headless, saved as
// a screenshot and probed at known pixels.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <fstream>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/SpriteSheet.h"
#include "platform/render/Tilemap.h"
#include "render/RenderFixture.h"
#include "support/TestEngine.h"

namespace ct {
namespace {

using test::Rgb;

constexpr Color kRed{1, 0, 0}, kBlue{0, 0, 1}, kGreen{0, 1, 0}, kYellow{1, 1, 0}, kWhite{1, 1, 1};
constexpr Color kBackground{0.2f, 0.2f, 0.2f};

// 320 x 180 screen, camera at the origin: world (x, y) is pixel ((x + 10) * 16, (5.625 - y) * 16).
class WorldScene : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        engine = test::MakeRenderEngine();
        scene = &engine->NewEmptyScene();
        GameObject& cam = scene->CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        // This grey becomes 51 in each channel, a colour no sprite or tile here uses, so a probe
        // that finds it shows that nothing was drawn there.
        cam.AddComponent<Camera>()->backgroundColor = kBackground;

        // 4 x 4 pixels at 4 per unit: one world unit, red on the left, blue on the right.
        split = Sprite::Make(test::SplitTexture(4, 4, kRed, kBlue), {0.5f, 0.5f}, 4);
        engine->assets().Add("test/split.png", split);
        // The same one-unit size as the split sprite, so it covers 16 x 16 screen pixels; tests
        // tell copies apart by the colour they set on the renderer.
        solid = Sprite::Make(Texture::Solid(4, 4, kWhite), {0.5f, 0.5f}, 4);
        engine->assets().Add("test/white.png", solid);
    }

    // Returns the renderer so that a test can still set its colour, layer or rotation; such
    // changes must come before Shoot, which draws the frame.
    SpriteRenderer& AddSprite(const char* name, Vector3 at, std::shared_ptr<Sprite> sprite) {
        GameObject& o = scene->CreateObject(name);
        o.transform().SetPosition(at);
        auto* r = o.AddComponent<SpriteRenderer>();
        r->sprite = std::move(sprite);
        return *r;
    }

    /// Renders one frame and reads the screenshot file back.
    SDL_Surface* Shoot() {
        engine->Advance(1);
        auto* g = engine->Service<Graphics>();
        // EXPECT is used because gtest's ASSERT macros need a void function. A failure here goes
        // on, and the caller's ASSERT_TRUE on the returned surface stops the test.
        EXPECT_TRUE(g->SaveScreenshot(dir.File("shot.png"))) << g->error();
        SDL_Surface* raw = IMG_Load(dir.File("shot.png").c_str());
        EXPECT_TRUE(raw) << SDL_GetError();
        // Converting gives the probes one known pixel format whatever the image decoder produced.
        // The result is a new surface, so the loaded one can be freed next; the caller frees the
        // one returned.
        SDL_Surface* s = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (raw) SDL_FreeSurface(raw);
        return s;
    }

    // The engine is owned here, while the scene is a plain pointer to something the engine made.
    // Members are destroyed from the last up, so the fixture's sprite references are dropped
    // before the engine goes.
    std::unique_ptr<Engine> engine;
    Scene* scene = nullptr;
    std::shared_ptr<Sprite> split, solid;
    test::TempDir dir;
};

/// A headless surface of `width` x `height` pixels.
GraphicsOptions Headless(int width, int height) {
    GraphicsOptions o;
    o.headless = true;
    o.width = width;
    o.height = height;
    return o;
}

// Adding 0.5 before the cut to int rounds to the nearest step: 0.2 gives 51.5, then 51. Channels
// are not clamped, so they must lie in 0 to 1; alpha is ignored.
Rgb ToRgb(Color c) { return {int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f)}; }

TEST_F(WorldScene, ScreenshotShowsSpritesTilesAndSortingAtKnownPixels) {
    // Ground: a 20 x 2 tilemap along the bottom edge of the view, one green tile.
    std::string error;
    // The sheet has a single frame of 4 x 4 pixels at 4 per unit, so tile index 0 is one green
    // world unit, or 16 screen pixels.
    auto sheet = SpriteSheet::Parse(R"({"frames": [{"filename": "g", "frame": {"x":0,"y":0,"w":4,"h":4}}],
                                        "meta": {"image": "tiles.png", "pixelsPerUnit": 4}})",
                                    "test/tiles.json", Texture::Solid(4, 4, kGreen), error);
    ASSERT_TRUE(sheet) << error;
    engine->assets().Add("test/tiles.json", sheet);
    GameObject& ground = scene->CreateObject("Ground");
    // The bottom left corner of the view: half of 320 / 16 is 10 units, half of 180 / 16 is 5.625.
    ground.transform().SetPosition({-10, -5.625f, 0});
    auto* map = ground.AddComponent<Tilemap>();
    map->tileset = sheet;
    map->width = 20;
    map->height = 2;
    // One entry for each of the 20 x 2 cells, all pointing at frame 0. This must come before
    // SetTile, because assign would overwrite the hole.
    map->tiles.assign(40, 0);
    map->SetTile(5, 1, -1);  // a hole in the top row: x -5..-4, y -4.625..-3.625

    AddSprite("Plain", {-3, 0, 0}, split);
    // A half turn about y shows the sprite from behind. It covers pixels 200 to 215 across with
    // the colours swapped, and it must still be drawn.
    AddSprite("Turned", {3, 0, 0}, split).transform().Rotate({0, 180, 0});
    // A quarter turn counterclockwise carries the left, red half to the bottom. The centre lands
    // at y (5.625 - 2) * 16 = 58, so 54 is blue and 62 is red.
    AddSprite("Spun", {0, 2, 0}, split).transform().Rotate({0, 0, 90});
    AddSprite("Faded", {6, 3, 0}, solid).color = {1, 1, 1, 0};
    // Two sprites on one spot: the higher orderInLayer wins whatever the scene order.
    AddSprite("Top", {-6, 3, 0}, solid).orderInLayer = 5;
    // Made after Top, so drawing in scene order would leave yellow at pixel (64, 42) instead of
    // white.
    auto& under = AddSprite("Under", {-6, 3, 0}, solid);
    under.color = kYellow;
    // On the ground: Foreground draws over the tiles, Background under them.
    AddSprite("Front", {0, -4.5f, 0}, solid).sortingLayer = "Foreground";
    // Sits wholly over ground tiles, with its centre at pixel (224, 162). Yellow at that probe
    // would mean the Background layer was drawn too late.
    auto& back = AddSprite("Back", {4, -4.5f, 0}, solid);
    back.sortingLayer = "Background";
    back.color = kYellow;

    SDL_Surface* shot = Shoot();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->w, 320);
    EXPECT_EQ(shot->h, 180);
    struct Probe {
        const char* what;
        int x, y;
        Color want;
    };
    // The split sprite at x = -3 covers pixels 104 to 119 and changes colour at 112, so 107 is
    // red, 116 blue and 102 still background. The hole covers x 80 to 95 and y 148 to 163, which
    // puts (88, 156) at its middle.
    const Probe probes[] = {
        {"sky", 160, 20, kBackground},
        {"plain sprite, left half", 107, 90, kRed},
        {"plain sprite, right half", 116, 90, kBlue},
        {"turned sprite, left half", 203, 90, kBlue},
        {"turned sprite, right half", 212, 90, kRed},
        {"spun sprite, bottom half", 160, 62, kRed},
        {"spun sprite, top half", 160, 54, kBlue},
        {"faded sprite", 256, 42, kBackground},
        {"higher order in layer", 64, 42, kWhite},
        {"ground tile", 40, 170, kGreen},
        {"hole in the ground", 88, 156, kBackground},
        {"foreground over ground", 160, 161, kWhite},
        {"background under ground", 224, 161, kGreen},
        {"just left of the plain sprite", 102, 90, kBackground},
    };
    for (const Probe& p : probes) {
        Rgb got = test::PixelOf(shot, p.x, p.y);
        EXPECT_TRUE(test::Near(got, ToRgb(p.want)))
            << p.what << " at (" << p.x << ", " << p.y << "): got " << test::ToString(got) << ", want "
            << test::ToString(ToRgb(p.want));
    }
    SDL_FreeSurface(shot);
}

// Bounds are read without advancing a frame, so they have to follow each change of the transform
// at once.
TEST_F(WorldScene, BoundsFollowPivotScaleAndMirroring) {
    auto feet = Sprite::Make(Texture::Solid(8, 16, kWhite), {0.25f, 0}, 16);  // 0.5 x 1 units
    auto& r = AddSprite("Feet", {2, 1, 0}, feet);
    Bounds2D b = r.Bounds();
    // The pivot lies a quarter of the 0.5 width from the left edge: 0.125 units to its left and
    // 0.375 to its right, giving 1.875 to 2.375 around x = 2.
    EXPECT_FLOAT_EQ(b.min.x, 1.875f);
    EXPECT_FLOAT_EQ(b.max.x, 2.375f);
    EXPECT_FLOAT_EQ(b.min.y, 1.f);
    EXPECT_FLOAT_EQ(b.max.y, 2.f);
    // Turned about y, the pivot mirrors: the sprite now hangs to the left of x = 2.
    r.transform().Rotate({0, 180, 0});
    b = r.Bounds();
    // The two distances have changed sides: 2 - 0.375 and 2 + 0.125.
    EXPECT_FLOAT_EQ(b.min.x, 1.625f);
    EXPECT_FLOAT_EQ(b.max.x, 2.125f);
    r.transform().SetLocalScale({2, 3, 1});
    // The half turn is still in force, so this also checks that a mirrored sprite has a positive
    // size: 0.5 * 2 and 1 * 3.
    EXPECT_NEAR(r.Bounds().size().x, 1.f, 1e-5f);
    EXPECT_NEAR(r.Bounds().size().y, 3.f, 1e-5f);
}

TEST_F(WorldScene, UnknownSortingLayerDrawsAsDefaultAndSaysSo) {
    // Capture has to start before the draw order is asked for, or the message about the unknown
    // layer could be missed.
    Log::BeginCapture();
    auto& a = AddSprite("A", {0, 0, 0}, solid);
    a.sortingLayer = "Nowhere";
    auto& b = AddSprite("B", {0, 0, 0}, solid);
    // A number given as text counts as a layer below the default one. B is made second yet must
    // come first, so scene order alone cannot pass this test.
    b.sortingLayer = "-1";
    auto* rs = scene->System<RenderSystem>();
    ASSERT_TRUE(rs);
    std::vector<Renderer2D*> order = rs->DrawOrder();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], &b);
    EXPECT_EQ(order[1], &a);
    EXPECT_TRUE(Log::CapturedContains("unknown sorting layer \"Nowhere\""));
    Log::EndCapture();
}

/// 6 x 6 with a 2-pixel slice border: a red frame around a blue centre.
std::shared_ptr<Sprite> FramedSprite() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 6, 6, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    SDL_Rect centre{2, 2, 2, 2};
    SDL_FillRect(s, &centre, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    auto framed = Sprite::Make(Texture::FromSurface(s));
    // With 2 pixels kept on each side of 6, the 2 x 2 blue centre is the part left to stretch.
    framed->border = {2, 2, 2, 2};
    return framed;
}

TEST(GraphicsDraw, SlicedKeepsBordersAndTiledRepeats) {
    Log::SetEcho(false);
    GraphicsOptions o = Headless(80, 40);
    Graphics g(o);
    ASSERT_TRUE(g.ok()) << g.error();

    auto framed = FramedSprite();
    auto split = Sprite::Make(test::SplitTexture(4, 4, kRed, kBlue));

    g.Clear({0, 0, 0});
    SpriteDrawOptions sliced;
    sliced.mode = SpriteDrawMode::Sliced;
    // At 60 x 20 the frame must stay 2 pixels thick, so blue runs from x = 2 to 57. Plain
    // stretching would make the left border 20 pixels wide and turn (3, 10) red.
    SDL_FRect panel{0, 0, 60, 20};
    g.DrawSprite(*framed, panel, sliced);
    SpriteDrawOptions tiled;
    tiled.mode = SpriteDrawMode::Tiled;
    // Ten pixels hold two whole 4-pixel tiles and half of a third. That last one is cut, not
    // squeezed, so x = 8 and 9 are both red and x = 10 is outside.
    SDL_FRect strip{0, 30, 10, 4};
    g.DrawSprite(*split, strip, tiled);

    SDL_Surface* shot = g.CaptureFrame();
    ASSERT_TRUE(shot);
    struct Probe {
        int x, y;
        Color want;
    };
    const Probe probes[] = {
        {1, 10, kRed},  {3, 10, kBlue}, {56, 10, kBlue}, {58, 10, kRed}, {30, 1, kRed}, {30, 18, kRed},
        {30, 10, kBlue}, {61, 10, {0, 0, 0}},
        {0, 31, kRed},  {3, 31, kBlue}, {4, 31, kRed},   {7, 31, kBlue}, {9, 31, kRed}, {10, 31, {0, 0, 0}},
    };
    for (const Probe& p : probes) {
        Rgb got = test::PixelOf(shot, p.x, p.y);
        EXPECT_TRUE(test::Near(got, ToRgb(p.want)))
            << "(" << p.x << ", " << p.y << "): got " << test::ToString(got);
    }
    SDL_FreeSurface(shot);
}

TEST(GraphicsDraw, SlicedPiecesMeetWithoutALineBetweenThemAtFractionalPlaces) {
    // A panel at a fractional place and size, as a world-space speech box lands:
    // no background shows between its nine pieces.
    Log::SetEcho(false);
    GraphicsOptions o = Headless(120, 60);
    Graphics g(o);
    ASSERT_TRUE(g.ok()) << g.error();
    auto framed = FramedSprite();
    SpriteDrawOptions sliced;
    sliced.mode = SpriteDrawMode::Sliced;
    // The border becomes 2 * 1.37 = 2.74 pixels, so the inner cuts fall between pixels as well.
    sliced.borderScale = 1.37f;
    for (int step = 0; step < 16; ++step) {
        // Each step shifts and widens the panel by a different fraction. At step 15 it ends near
        // (97.05, 48.85), still inside the 120 x 60 surface.
        const SDL_FRect panel{10.3f + step * 0.29f, 5.6f + step * 0.17f, 80.45f + step * 0.13f, 40.7f};
        // Without clearing each time, the panel of the step before would cover a gap left by this
        // one.
        g.Clear({0, 0, 0});
        g.DrawSprite(*framed, panel, sliced);
        SDL_Surface* shot = g.CaptureFrame();
        ASSERT_TRUE(shot);
        // Every pixel well inside the panel is one of its two colours.
        for (int y = int(panel.y) + 2; y < int(panel.y + panel.h) - 2; ++y)
            for (int x = int(panel.x) + 2; x < int(panel.x + panel.w) - 2; ++x) {
                Rgb got = test::PixelOf(shot, x, y);
                // Only pure black counts as background, so a mix of red and blue passes. The
                // two-pixel margin leaves out the outer edge, where the panel may cover a pixel
                // only in part.
                ASSERT_FALSE(got.r == 0 && got.g == 0 && got.b == 0)
                    << "background at (" << x << ", " << y << ") inside the panel, step " << step;
            }
        SDL_FreeSurface(shot);
    }
}

TEST(GraphicsDraw, SafeAreaLeavesTheSimulatedNotch) {
    GraphicsOptions o = Headless(1280, 720);
    o.safeInsets = {44, 44, 0, 0};
    Graphics g(o);
    ASSERT_TRUE(g.ok()) << g.error();
    EXPECT_EQ(g.ScreenSize(), (Vector2{1280, 720}));
    // The insets come off the left and right: 1280 - 44 - 44 = 1192. They keep to those sides when
    // the screen turns upright, where 720 - 88 = 632.
    EXPECT_EQ(g.SafeArea(), (ScreenRect{44, 0, 1192, 720}));
    ASSERT_TRUE(g.ResizeHeadless(720, 1280));
    EXPECT_EQ(g.SafeArea(), (ScreenRect{44, 0, 632, 1280}));
}

TEST(GraphicsDraw, ScreenshotToAnUnwritablePathFailsWithItsName) {
    Log::SetEcho(false);
    GraphicsOptions o = Headless(8, 8);
    Graphics g(o);
    ASSERT_TRUE(g.ok());
    test::TempDir dir;
    // A plain file stands where the path needs a directory, so the save fails even for a user whom
    // file permissions would not stop.
    std::string blocked = dir.File("file");
    { std::ofstream(blocked) << "x"; }
    EXPECT_FALSE(g.SaveScreenshot(blocked + "/shot.png"));
    EXPECT_NE(g.error().find(blocked + "/shot.png"), std::string::npos) << g.error();
}

} // namespace
} // namespace ct
