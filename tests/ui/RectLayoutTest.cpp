// Rect layout: anchors, pivots and offsets, the canvas scaler's weighting on
// two screens, nesting with local scale, and world-space canvases.
#include "ui/UiFixture.h"

#include <cmath>

#include "platform/core/RuntimeContext.h"
#include "platform/render/Camera.h"

namespace ct {
namespace {

using test::UiFixture;

void ExpectRect(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.width, want.width, 1e-3f) << what;
    EXPECT_NEAR(got.height, want.height, 1e-3f) << what;
}

struct ScreenCase {
    int width, height;
    float match;
    float scale;  // expected canvas scale factor
};

class ScalerOnScreens : public UiFixture, public ::testing::WithParamInterface<ScreenCase> {};

// Reference 800 x 600. On 1600 x 900 the width ratio is 2 and the height ratio 1.5.
INSTANTIATE_TEST_SUITE_P(Table, ScalerOnScreens,
                         ::testing::Values(ScreenCase{800, 600, 0, 1}, ScreenCase{800, 600, 0.5f, 1},
                                           ScreenCase{800, 600, 1, 1}, ScreenCase{1600, 900, 0, 2},
                                           ScreenCase{1600, 900, 0.5f, 1.7320508f},  // sqrt(2 x 1.5)
                                           ScreenCase{1600, 900, 1, 1.5f}),
                         [](const ::testing::TestParamInfo<ScreenCase>& i) {
                             const ScreenCase& c = i.param;
                             return std::to_string(c.width) + "x" + std::to_string(c.height) + "_match" +
                                    std::to_string(int(c.match * 10));
                         });

TEST_P(ScalerOnScreens, AnchorsAndPivotsPlaceRectsInCanvasUnitsAndPixels) {
    const ScreenCase c = GetParam();
    Open(c.width, c.height);
    GameObject& canvasObj = MakeCanvas("Canvas", c.match);
    Canvas& canvas = *canvasObj.GetComponent<Canvas>();
    ASSERT_NEAR(canvas.scaleFactor(), c.scale, 1e-4f);
    const float cw = float(c.width) / c.scale, ch = float(c.height) / c.scale;
    EXPECT_NEAR(canvas.size().x, cw, 1e-2f);
    EXPECT_NEAR(canvas.size().y, ch, 1e-2f);

    struct Row {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, position, size;
        Rect want;  // canvas units
    };
    const Row rows[] = {
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50},
         {cw / 2 + 10 - 50, ch / 2 + 20 - 25, 100, 50}},
        {"lower left", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {40, 30}, {5, 5, 40, 30}},
        {"upper right", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 20}, {cw - 60, ch - 30, 50, 20}},
        {"stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20, cw - 20, ch - 40}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 60}, {0, ch - 60, cw, 60}},
        {"pivot off centre", {0.5f, 0}, {0.5f, 0}, {0.25f, 0}, {0, 100}, {80, 40}, {cw / 2 - 20, 100, 80, 40}},
    };
    for (const Row& r : rows) {
        GameObject& o = Element(r.name, canvasObj, r.anchorMin, r.anchorMax, r.pivot, r.position, r.size);
        RectTransform& rt = *o.GetComponent<RectTransform>();
        ExpectRect(rt.canvasRect(), r.want, r.name);
        // Own units around the pivot.
        ExpectRect(rt.rect(), {-r.pivot.x * r.want.width, -r.pivot.y * r.want.height, r.want.width, r.want.height},
                   r.name);
        // On screen (y up) the centre is the canvas centre times the scale factor.
        Vector2 centre;
        ASSERT_TRUE(rt.ScreenCenter(centre)) << r.name;
        EXPECT_NEAR(centre.x, r.want.center().x * c.scale, 1e-2f) << r.name;
        EXPECT_NEAR(centre.y, r.want.center().y * c.scale, 1e-2f) << r.name;
    }
}

TEST_F(UiFixture, NestedRectsFollowTheParentsPivotAndLocalScale) {
    Open(800, 600);
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& panel = Element("Panel", canvas, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100});
    // Stretched along the panel's right edge, 10 in from it, 10 short at top and bottom.
    GameObject& strip = Element("Strip", panel, {1, 0}, {1, 1}, {1, 0.5f}, {-10, 0}, {30, -20});
    ExpectRect(strip.GetComponent<RectTransform>()->canvasRect(), {260, 110, 30, 80}, "strip");

    // Scale 2 grows the strip about its pivot (290, 150) and everything inside it.
    strip.transform().SetLocalScale({2, 2, 1});
    GameObject& dot = Element("Dot", strip, {0, 0}, {0, 0}, {0, 0}, {5, 5}, {10, 10});
    ExpectRect(strip.GetComponent<RectTransform>()->canvasRect(), {230, 70, 60, 160}, "scaled strip");
    ExpectRect(dot.GetComponent<RectTransform>()->canvasRect(), {240, 80, 20, 20}, "dot");
    // The strip's own rect does not change with its scale.
    ExpectRect(strip.GetComponent<RectTransform>()->rect(), {-30, -40, 30, 80}, "strip rect");

    // An object without a RectTransform passes its parent's rectangle through.
    GameObject& plain = scene->CreateObject("Plain", &panel.transform());
    GameObject& inner = Element("Inner", plain, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    ExpectRect(inner.GetComponent<RectTransform>()->canvasRect(), {100, 100, 200, 100}, "through a plain object");
}

TEST_F(UiFixture, OffsetsAndResizingTheScreenAreSeenAtOnce) {
    Open(800, 600);
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& o = Element("Panel", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    RectTransform& rt = *o.GetComponent<RectTransform>();
    rt.SetOffsetMin({10, 20});
    rt.SetOffsetMax({-30, -40});
    ExpectRect(rt.canvasRect(), {10, 20, 800 - 40, 600 - 60}, "offsets");
    EXPECT_EQ(rt.offsetMin(), (Vector2{10, 20}));
    EXPECT_EQ(rt.offsetMax(), (Vector2{-30, -40}));

    // Turning the phone: the canvas takes the new shape (width-matched: scale 600 / 800).
    ASSERT_TRUE(graphics->ResizeHeadless(600, 800));
    EXPECT_NEAR(canvas.GetComponent<Canvas>()->scaleFactor(), 0.75f, 1e-5f);
    ExpectRect(rt.canvasRect(), {10, 20, 800 - 40, 1066.6667f - 60}, "after resize");
    ui->Layout();
    EXPECT_NEAR(canvas.GetComponent<RectTransform>()->sizeDelta.y, 1066.6667f, 1e-2f);

    // The automation console sets the position by operation.
    GameObject& b = Box("Button", canvas, {0, 0, 10, 10});
    const OperationInfo* op = engine->types().Find("RectTransform")->FindOperation("SetAnchoredPosition");
    ASSERT_NE(op, nullptr);
    RuntimeReadContext ctx(*scene);
    op->call(*b.GetComponent<RectTransform>(), Json::array({-12, 80}), ctx);
    EXPECT_EQ(b.GetComponent<RectTransform>()->anchoredPosition, (Vector2{-12, 80}));
}

TEST_F(UiFixture, WorldSpaceCanvasTravelsWithItsLevelObject) {
    Open(800, 600);
    GameObject& cam = scene->CreateObject("Camera");
    cam.AddComponent<Camera>();  // 600 px for 11.25 units: 53.33 px per unit, at (0, 0)
    const float ppu = 600.f / 11.25f;

    GameObject& sign = scene->CreateObject("Sign");
    sign.transform().SetPosition({2, 1, 0});
    GameObject& box = scene->CreateObject("SpeechBox", &sign.transform());
    box.transform().SetLocalPosition({0, 1, 0});
    box.transform().SetLocalScale({0.01f, 0.01f, 1});
    RectTransform* boxRt = box.AddComponent<RectTransform>();
    boxRt->sizeDelta = {200, 100};
    boxRt->pivot = {0.5f, 0};
    box.AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    GameObject& bubble = Element("Bubble", box, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Paint(bubble, {1, 1, 1, 1});

    // 200 x 100 units at scale 0.01: 2 x 1 world units, bottom centre at (2, 2).
    ExpectRect(bubble.GetComponent<RectTransform>()->canvasRect(), {0, 0, 200, 100}, "canvas units");
    Vector2 c;
    ASSERT_TRUE(bubble.GetComponent<RectTransform>()->ScreenCenter(c));
    EXPECT_NEAR(c.x, 400 + 2 * ppu, 0.01f);
    EXPECT_NEAR(c.y, 300 + 2.5f * ppu, 0.01f);
    ui->Layout();
    ASSERT_EQ(ui->passes().size(), 1u);
    ScreenRect onScreen = ui->passes()[0].space.ToScreen(ui->passes()[0].items[0].rect);
    EXPECT_NEAR(onScreen.w, 2 * ppu, 0.01f);
    EXPECT_NEAR(onScreen.h, 1 * ppu, 0.01f);

    // The sign moves: the box goes with it, and a tap finds it there.
    sign.transform().SetPosition({3, 1, 0});
    ASSERT_TRUE(bubble.GetComponent<RectTransform>()->ScreenCenter(c));
    EXPECT_NEAR(c.x, 400 + 3 * ppu, 0.01f);
    EXPECT_EQ(ui->Raycast(c), bubble.GetComponent<Graphic>());
    EXPECT_EQ(ui->Raycast({400 + 2 * ppu - 0.9f * ppu, c.y}), nullptr);

    // Without a camera the canvas is not on screen.
    scene->Destroy(&cam);
    engine->Frame(1.f / 60.f);
    EXPECT_FALSE(bubble.GetComponent<RectTransform>()->ScreenCenter(c));
}

} // namespace
} // namespace ct
