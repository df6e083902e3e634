// Text labels and a whole interface on screen: accents and Cyrillic, wrapping,
// alignment, the picture cache, and a headless screenshot probed at known pixels.
#include "ui/UiFixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/ui/Font.h"
#include "support/TestEngine.h"

namespace ct {
namespace {

using test::Px;
using test::PixelAt;

bool Bright(Px p) { return p.r > 180 && p.g > 180 && p.b > 180; }
// PixelAt gives -1 in each channel outside the surface, and the r >= 0 test keeps those pixels
// from counting as dark.
bool Dark(Px p) { return p.r >= 0 && p.r < 90 && p.g < 90 && p.b < 90; }

/// Pixels of `s` inside the screen rectangle (top-left x0, y0; y down) that pass `test`.
template <class F>
int Count(SDL_Surface* s, int x0, int y0, int x1, int y1, F test) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (test(PixelAt(s, x, y))) ++n;
    return n;
}

struct PixelBox {
    // The box starts inside out, so the first matching pixel sets all four sides. If nothing
    // matches, x1 and y1 stay at -1.
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;  // inclusive
};
// The scanned rectangle excludes x1 and y1 but the result includes its last pixel: a scan from 40
// to 360 can return at most x1 = 359.
template <class F>
PixelBox Bounds(SDL_Surface* s, int x0, int y0, int x1, int y1, F test) {
    PixelBox b;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (test(PixelAt(s, x, y))) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x);
                b.y1 = std::max(b.y1, y);
            }
    return b;
}

class Labels : public test::UiFixture {
protected:
    void SetUp() override {
        Open(800, 600);
        canvas = &MakeCanvas("Canvas");
        // Anchors from 0 to 1 with zero extra size stretch the element over its whole parent.
        GameObject& bg = Element("Background", *canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        // This comes out near 26, 26, 77 of 255. It is not Bright, but it does pass Dark, so Dark
        // pixels are counted only over the lighter button face.
        Paint(bg, {0.1f, 0.1f, 0.3f, 1});
    }
    Text& Label(const std::string& name, Rect r, const std::string& words, int size, Color c,
                TextAnchor a = TextAnchor::MiddleLeft, GameObject* parent = nullptr) {
        GameObject& o = Box(name, parent ? *parent : *canvas, r);
        Text* t = o.AddComponent<Text>();
        t->text = words;
        t->fontSize = size;
        t->color = c;
        t->alignment = a;
        return *t;
    }
    GameObject* canvas = nullptr;
};

TEST_F(Labels, ScreenshotOfLabelsAButtonAndASliderAtFortyPercent) {
    // Canvas units equal pixels here (800 x 600 design on 800 x 600); screen y = 600 - canvas y.
    Label("German", {40, 480, 320, 80}, "Größe", 48, {1, 1, 1, 1});
    Label("Russian", {40, 380, 320, 80}, "Привет", 48, {1, 1, 1, 1});
    Button& button = MakeButton("Start", *canvas, {40, 200, 240, 80});
    button.targetGraphic->color = {0.85f, 0.85f, 0.85f, 1};
    // The caption is a child of the button, so its rectangle starts at the button's lower-left
    // corner and covers the whole face.
    Label("Caption", {0, 0, 240, 80}, "Start", 32, {0.1f, 0.1f, 0.1f, 1}, TextAnchor::MiddleCenter,
          &button.gameObject());
    GameObject& bar = Box("Slider", *canvas, {400, 220, 300, 40});
    Paint(bar, {0.3f, 0.3f, 0.3f, 1});
    GameObject& area = Element("Fill Area", bar, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    GameObject& fill = Element("Fill", area, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Paint(fill, {0, 1, 0, 1});
    Slider* slider = bar.AddComponent<Slider>();
    // The slider shows its value by moving the anchors of this rectangle, so the fill needs a
    // parent as wide as the bar.
    slider->fillRect = fill.GetComponent<RectTransform>();
    slider->SetValue(0.4f);

    SDL_Surface* shot = Shoot();
    ASSERT_NE(shot, nullptr);

    // Words are drawn inside their label rectangles, starting at the left edge.
    EXPECT_GT(Count(shot, 40, 40, 360, 120, Bright), 300) << "German label";
    // Canvas y 380 to 460 is screen y 140 to 220, because y is flipped against the height of 600.
    EXPECT_GT(Count(shot, 40, 140, 360, 220, Bright), 300) << "Russian label";
    PixelBox german = Bounds(shot, 40, 40, 360, 120, Bright);
    // The label starts at x 40; six pixels are allowed for the blank space a font leaves before a
    // letter.
    EXPECT_LE(german.x0, 46);
    EXPECT_GT(german.x1, 150) << "five letters at 48 px are wider than this";
    EXPECT_GE(german.y0, 40);
    EXPECT_LE(german.y1, 120);
    // Nothing bright outside the labels (the background right of them is empty).
    EXPECT_EQ(Count(shot, 400, 20, 780, 200, Bright), 0);

    // The button: light grey face with a dark caption in its middle.
    Px face = PixelAt(shot, 50, 330);
    // 0.85 of 255 is 216.75. The point probed lies 10 pixels inside the button's top-left screen
    // corner (40, 320), clear of the caption.
    EXPECT_NEAR(face.r, 217, 3);
    EXPECT_GT(Count(shot, 100, 340, 220, 380, Dark), 40) << "caption";
    EXPECT_EQ(Count(shot, 40, 320, 60, 400, Dark), 0) << "caption centred, not at the edge";

    // The slider row at canvas y 240 (screen row 360): green from 400 to 40 % of 300.
    int lastGreen = -1;
    // The scan runs over the whole bar and keeps the last green pixel, so stray green further
    // right would also show up as a wrong end.
    for (int x = 400; x < 700; ++x) {
        Px p = PixelAt(shot, x, 360);
        if (p.g > 200 && p.r < 60) lastGreen = x;
    }
    EXPECT_TRUE(PixelAt(shot, 401, 360).g > 200);
    // 0.4 of 300 is 120 pixels, and counted from 400 the last of them is 519.
    EXPECT_NEAR(lastGreen, 519, 2);
    EXPECT_NEAR(PixelAt(shot, 600, 360).r, 77, 3) << "the rest of the bar is its background";

    // A screenshot file for people to look at (CT_UI_SCREENSHOT names where).
    test::TempDir dir;
    ASSERT_TRUE(graphics->SaveScreenshot(dir.File("ui.png"))) << graphics->error();
    EXPECT_GT(std::filesystem::file_size(dir.File("ui.png")), 1000u);
    if (const char* keep = std::getenv("CT_UI_SCREENSHOT")) {
        EXPECT_TRUE(graphics->SaveScreenshot(keep)) << graphics->error();
    }
}

TEST_F(Labels, TheDefaultFontHasAccentsAndCyrillic) {
    std::string error;
    auto font = engine->assets().Load<Font>(Font::kDefaultPath, error);
    ASSERT_NE(font, nullptr) << error;
    EXPECT_TRUE(font->HasGlyphs("Größe très café"));
    EXPECT_TRUE(font->HasGlyphs("Привет, мир"));
    EXPECT_FALSE(font->HasGlyphs("漢字")) << "no CJK in DejaVu Sans";
    // 0xC3 announces a two-byte character, but the string ends before its second byte.
    EXPECT_FALSE(font->HasGlyphs("\xC3")) << "cut UTF-8";

    auto missing = engine->assets().Load<Font>("fonts/Nope.ttf", error);
    EXPECT_EQ(missing, nullptr);
    EXPECT_NE(error.find("fonts/Nope.ttf: no such file"), std::string::npos) << error;
}

TEST_F(Labels, PictureIsReusedUntilItsLookChanges) {
    Text& t = Label("Score", {10, 10, 200, 40}, "1200", 24, {1, 1, 1, 1});
    CanvasGroup* g = t.gameObject().AddComponent<CanvasGroup>();
    Shoot();
    Shoot();
    // The first frame draws the picture and the second finds text, colour and size unchanged, so
    // the count stays at one.
    EXPECT_EQ(t.renderCount(), 1);
    g->alpha = 0.5f;  // a fade does not redraw the glyphs
    Shoot();
    EXPECT_EQ(t.renderCount(), 1);
    t.text = "1250";
    Shoot();
    EXPECT_EQ(t.renderCount(), 2);
    // The label's own colour is part of the cached picture, unlike the group's alpha above, so
    // changing it costs a new one.
    t.color = {1, 0.8f, 0, 1};
    Shoot();
    EXPECT_EQ(t.renderCount(), 3);
    t.fontSize = 30;
    Shoot();
    EXPECT_EQ(t.renderCount(), 4);
}

TEST_F(Labels, WrapsWithinTheWidthAndAlignsByAnchor) {
    const std::string words = "Collect three crystals to open the gate";
    Text& wrapped = Label("Wrapped", {20, 300, 200, 280}, words, 24, {1, 1, 1, 1}, TextAnchor::UpperLeft);
    Text& long1 = Label("OneLine", {20, 20, 200, 40}, words, 24, {1, 1, 1, 1}, TextAnchor::LowerLeft);
    // The other label leaves wrap at its default and is expected to stay within 200, so only this
    // one has to switch it off.
    long1.wrap = false;
    Shoot();
    EXPECT_LE(wrapped.renderedSize().x, 200);
    EXPECT_GT(wrapped.renderedSize().y, 3 * 24) << "several lines";
    EXPECT_GT(long1.renderedSize().x, 300) << "runs on past the edge";

    // The same word at each corner of a box: its pixels hug that corner.
    wrapped.gameObject().SetActive(false);
    long1.gameObject().SetActive(false);
    struct Row {
        TextAnchor anchor;
        bool left, top;
    };
    const Row rows[] = {{TextAnchor::UpperLeft, true, true},
                        {TextAnchor::UpperRight, false, true},
                        {TextAnchor::LowerLeft, true, false},
                        {TextAnchor::LowerRight, false, false}};
    Text& word = Label("Word", {200, 200, 400, 200}, "Hello", 32, {1, 1, 1, 1});  // screen 200..600 x 200..400
    for (const Row& r : rows) {
        word.alignment = r.anchor;
        // The scan reaches 50 pixels beyond the box on each side, so a word placed outside the box
        // gives wrong bounds instead of being cut off unseen.
        PixelBox b = Bounds(Shoot(), 150, 150, 650, 450, Bright);
        std::string what = "anchor " + std::to_string(int(r.anchor));
        if (r.left) {
            EXPECT_NEAR(b.x0, 202, 4) << what;
        } else {
            EXPECT_NEAR(b.x1, 598, 4) << what;
        }
        if (r.top) {
            // Top alignment places the line, not the ink, at y 200, so the letters may begin up to
            // 16 pixels lower.
            EXPECT_NEAR(b.y0, 208, 8) << what;
        } else {
            // "Hello" has no letters below the baseline, so its ink may end above the box's lower
            // edge at 400; 382 to 402 passes.
            EXPECT_NEAR(b.y1, 392, 10) << what;
        }
    }
    word.alignment = TextAnchor::MiddleCenter;
    PixelBox b = Bounds(Shoot(), 150, 150, 650, 450, Bright);
    // The box centre is (400, 300). Dividing by 2.f keeps the half pixel when the sum of the
    // bounds is odd.
    EXPECT_NEAR((b.x0 + b.x1) / 2.f, 400, 4);
    EXPECT_NEAR((b.y0 + b.y1) / 2.f, 300, 6);
}

} // namespace
} // namespace ct
