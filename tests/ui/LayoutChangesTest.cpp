// The interface keeps what it found under its canvases between layouts; every
// change to the objects, their components or their parents after a layout must
// still show in the next one, as if it had looked again.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ui/UiFixture.h"

namespace ct {
namespace {

// "<canvas>: <graphic object> <graphic object> ..." per pass, in drawing order.
std::vector<std::string> Drawn(UISystem& ui) {
    // Lays out first, so the passes read below belong to the scene as it stands at this call and
    // not to an earlier layout.
    ui.Layout();
    std::vector<std::string> out;
    for (const UISystem::CanvasPass& pass : ui.passes()) {
        std::string line = pass.canvas->gameObject().name + ":";
        for (const UISystem::Item& item : pass.items) line += " " + item.graphic->gameObject().name;
        out.push_back(line);
    }
    return out;
}

// Declared ahead because Change's apply takes the fixture by reference, while the fixture itself
// derives from WithParamInterface<Change> and so needs Change first.
class LayoutChanges;

// One case of the table: an edit made after a first layout, and the complete drawing expected from
// the next one. The whole list is compared, so an extra pass or a changed order fails as surely as
// a lost graphic.
struct Change {
    // Becomes the end of the test's name through the generator below the table, so it must be
    // unique there and hold only what GoogleTest accepts in a name: letters, digits and
    // underscores.
    const char* name;
    // Changes the interface made by SetUp (canvas "Canvas" with images A and B, B
    // holding image C; an unparented object "Loose" with an image).
    std::function<void(LayoutChanges& f, Scene& scene)> apply;
    // One line per pass in the format of Drawn; empty when no canvas is left, as in CanvasRemoved.
    std::vector<std::string> drawn;
};

// GoogleTest finds this by argument-dependent lookup, so a failing case prints its name instead of
// the raw bytes of the struct.
void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

// The using-declarations below make the helpers public here, since the lambdas of the table are
// not members of the fixture and could not call protected ones.
class LayoutChanges : public test::UiFixture, public ::testing::WithParamInterface<Change> {
public:
    using UiFixture::Box;
    using UiFixture::MakeCanvas;
    using UiFixture::Paint;

protected:
    // The first layout must give "Canvas: A B C": a parent is drawn before its children, and
    // siblings in the order they were made.
    void SetUp() override {
        Open(800, 600);
        GameObject& canvas = MakeCanvas("Canvas");
        Paint(Box("A", canvas, {0, 0, 100, 100}), {1, 0, 0, 1});
        GameObject& b = Box("B", canvas, {100, 0, 100, 100});
        Paint(b, {0, 1, 0, 1});
        Paint(Box("C", b, {10, 10, 20, 20}), {0, 0, 1, 1});
        // Has an image but no canvas above it, so it is drawn in no pass until a case moves it
        // under one or gives it its own.
        GameObject& loose = scene->CreateObject("Loose");
        loose.AddComponent<RectTransform>();
        Paint(loose, {1, 1, 1, 1});
    }
};

// The path must lead to an existing object: the result is dereferenced without a check.
GameObject& Find(Scene& s, const char* path) { return *s.Find(path); }

TEST_P(LayoutChanges, ShowInTheNextLayout) {
    // More than a check of the setup: this call makes the interface look through the scene once,
    // so that apply changes something it has already seen. Without it each case would only test a
    // first layout.
    ASSERT_EQ(Drawn(*ui), (std::vector<std::string>{"Canvas: A B C"}));
    GetParam().apply(*this, *scene);
    engine->Advance(1);  // frees what was destroyed, lays out in BeforeFrame
    EXPECT_EQ(Drawn(*ui), GetParam().drawn);
}

// Every case runs on a fixture of its own, so no edit sees the effects of another.
INSTANTIATE_TEST_SUITE_P(
    Interface, LayoutChanges,
    ::testing::Values(
        Change{"GraphicAdded",
               [](LayoutChanges& f, Scene& s) { f.Paint(Find(s, "Canvas/A"), {0, 0, 0, 1}); },
               {"Canvas: A A B C"}},
        Change{"ObjectAdded",
               [](LayoutChanges& f, Scene& s) { f.Paint(f.Box("D", Find(s, "Canvas/B"), {0, 0, 5, 5}), {}); },
               {"Canvas: A B C D"}},
        Change{"MovedIntoTheCanvas",
               [](LayoutChanges&, Scene& s) {
                   // Loose becomes a child of A, so it is drawn straight after A and before A's
                   // sibling B.
                   Find(s, "Loose").transform().SetParent(&Find(s, "Canvas/A").transform(), false);
               },
               {"Canvas: A Loose B C"}},
        Change{"MovedOut",
               [](LayoutChanges&, Scene& s) { Find(s, "Canvas/B/C").transform().SetParent(nullptr); },
               {"Canvas: A B"}},
        Change{"MovedBetweenParents",
               [](LayoutChanges&, Scene& s) {
                   // The same three graphics stay under the same canvas, so only the order, A C B
                   // instead of A B C, tells that the move was noticed.
                   Find(s, "Canvas/B/C").transform().SetParent(&Find(s, "Canvas/A").transform(), false);
               },
               {"Canvas: A C B"}},
        Change{"ObjectDestroyed", [](LayoutChanges&, Scene& s) { s.Destroy(&Find(s, "Canvas/B")); },
               {"Canvas: A"}},
        Change{"GraphicRemoved",
               [](LayoutChanges&, Scene& s) { s.Destroy(Find(s, "Canvas/A").GetComponent<Image>()); },
               {"Canvas: B C"}},
        Change{"Hidden", [](LayoutChanges&, Scene& s) { Find(s, "Canvas/B").SetActive(false); }, {"Canvas: A"}},
        Change{"GraphicDisabled",
               [](LayoutChanges&, Scene& s) { Find(s, "Canvas/B/C").GetComponent<Image>()->SetEnabled(false); },
               {"Canvas: A B"}},
        Change{"NewCanvas",
               [](LayoutChanges& f, Scene&) {
                   GameObject& top = f.MakeCanvas("Top");
                   // Passes are sorted by ascending sortingOrder, so the canvas with 5 is drawn
                   // last, on top.
                   top.GetComponent<Canvas>()->sortingOrder = 5;
                   f.Paint(f.Box("T", top, {0, 0, 10, 10}), {});
               },
               {"Canvas: A B C", "Top: T"}},
        Change{"CanvasRemoved",
               [](LayoutChanges&, Scene& s) { s.Destroy(Find(s, "Canvas").GetComponent<Canvas>()); }, {}},
        Change{"LooseObjectGetsACanvas",
               [](LayoutChanges&, Scene& s) { Find(s, "Loose").AddComponent<Canvas>(); },
               {"Canvas: A B C", "Loose: Loose"}},
        Change{"CanvasReordered",
               [](LayoutChanges&, Scene& s) {
                   Canvas* c = Find(s, "Loose").AddComponent<Canvas>();
                   // Puts Loose in front of Canvas; in the case above, where the order is left
                   // alone, it comes after.
                   c->sortingOrder = -1;
               },
               {"Loose: Loose", "Canvas: A B C"}}),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

using LayoutPlacement = test::UiFixture;

// Placement follows moved and resized elements without any structural change.
TEST_F(LayoutPlacement, MovedElementsArePlacedAnewEachLayout) {
    Open(800, 600);
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& box = Box("Box", canvas, {0, 0, 100, 100});
    Paint(box, {1, 0, 0, 1});
    ui->Layout();
    ASSERT_EQ(ui->passes().size(), 1u);
    EXPECT_FLOAT_EQ(ui->passes()[0].items[0].rect.x, 0);
    // Both are plain fields written directly, so no call tells the interface of the change; the
    // next layout has to read them again.
    box.GetComponent<RectTransform>()->anchoredPosition = {40, 30};
    box.GetComponent<RectTransform>()->sizeDelta = {10, 20};
    ui->Layout();
    const Rect r = ui->passes()[0].items[0].rect;
    EXPECT_FLOAT_EQ(r.x, 40);
    EXPECT_FLOAT_EQ(r.y, 30);
    EXPECT_FLOAT_EQ(r.width, 10);
    EXPECT_FLOAT_EQ(r.height, 20);
    // The point lies in the new rectangle, x 40..50 and y 30..50. At 800 x 600 a canvas unit is
    // one pixel, so no conversion is needed.
    EXPECT_EQ(ui->Raycast({45, 40}), box.GetComponent<Image>());
}

// Graphics drawn at no alpha (a faded panel, a transparent colour) are passed
// over: no renderer calls, and the picture is the same pixel for pixel.
TEST_F(LayoutPlacement, GraphicsAtNoAlphaCostNoDrawCallsAndChangeNoPixel) {
    // A quarter of the 800 x 600 reference either way, so the scale is 0.25 and the 800 x 600
    // boxes below cover the picture exactly.
    Open(200, 150);
    GameObject& canvas = MakeCanvas("Canvas");
    Paint(Box("Back", canvas, {0, 0, 800, 600}), {0, 0, 1, 1});
    SDL_Surface* before = Shoot();
    // The count with Back alone. It must be above zero, or the equality below would also hold if
    // nothing were drawn at all.
    const int calls = graphics->drawCalls();
    ASSERT_GT(calls, 0);

    Image& veil = Paint(Box("Veil", canvas, {0, 0, 800, 600}), {1, 0, 0, 0});
    GameObject& panel = Box("Panel", canvas, {0, 0, 400, 300});
    // The image painted on the panel is opaque by its own colour; only the group's alpha hides it,
    // and the label beneath inherits that. The veil above covers the other way, a colour with no
    // alpha.
    panel.AddComponent<CanvasGroup>()->alpha = 0;
    Paint(panel, {0, 1, 0, 1});
    Text* label = Box("Label", panel, {0, 0, 400, 300}).AddComponent<Text>();
    label->text = "hidden";
    SDL_Surface* after = Shoot();
    EXPECT_EQ(graphics->drawCalls(), calls);
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x) {
            test::Px a = test::PixelAt(before, x, y), b = test::PixelAt(after, x, y);
            ASSERT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b) << x << "," << y;
        }

    // Half of full red over blue gives about 0.5 x 255 = 128 red, well above the 100 asked for,
    // while Back alone has none.
    veil.color.a = 0.5f;
    SDL_Surface* tinted = Shoot();
    EXPECT_GT(graphics->drawCalls(), calls);
    EXPECT_GT(test::PixelAt(tinted, 100, 75).r, 100) << "a veil with some alpha still draws";
}

} // namespace
} // namespace ct
