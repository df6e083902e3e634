// The touch-control panel: the saved button layout, the booster drawer, taking
// the character from the level manager; and the layout editor's previews.
#include <memory>
#include <string>
#include <vector>

#include "PlayerScene.h"
#include "level/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Sprite.h"
#include "platform/store/SavedData.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "player/ChangeMobileConroller.h"
#include "player/EventCheck.h"
#include "player/MobileInput.h"
#include "player/PlayerMoovement.h"
#include "presentation/ChangeRectTransform.h"

namespace ct::test {
namespace {

// Builds a touch panel and its buttons in code and checks what reaches them: positions from the
// saved text, the character from GameManager::GM, the drawer's toggle and the drags of the layout
// previews. `buttons` keeps the elements in slot order, so one index serves for filling the
// panel's slots, for the saved entries and for reading positions back. The saved text has to be
// written before the panel's creation step, which reads it, while the character is taken later, in
// the first physics step.
class TouchControls : public PlayerScene {
protected:
    // The element gets no parent, so no canvas encloses it and the layout cases can expect their
    // saved positions back exactly as written.
    RectTransform& Element(const std::string& name, Vector2 at) {
        RectTransform* rt = scene->CreateObject(name).AddComponent<RectTransform>();
        rt->anchoredPosition = at;
        return *rt;
    }

    /// The panel with four buttons at (1, 1) .. (4, 4), created as the level
    /// manager shows it (its creation step reads the saved layout).
    MobileInput& Panel() {
        // Button i starts at (i + 1, i + 1), so each one is recognisable when left alone: a {2, 2}
        // in a case means that button 1 did not move.
        for (int i = 0; i < 4; ++i) buttons.push_back(&Element("Button" + std::to_string(i), {float(i + 1), float(i + 1)}));
        // The slots are filled inside the building bracket and RunCreation comes last, so the
        // creation step finds all four buttons when it applies the saved layout.
        scene->BeginBuilding();
        GameObject& panel = scene->CreateObject("MobileInput");
        MobileInput* input = panel.AddComponent<MobileInput>();
        for (int i = 0; i < 4; ++i) input->buttons[size_t(i)] = buttons[size_t(i)];
        scene->FinishBuilding();
        scene->RunCreation(panel);
        return *input;
    }
    std::vector<Vector2> Positions() const {
        std::vector<Vector2> out;
        for (RectTransform* b : buttons) out.push_back(b->anchoredPosition);
        return out;
    }
    // Looked up through the test's own engine, so a text written here is the one the panel reads.
    Store& Saved() { return SavedData::Of(*engine); }

    std::vector<RectTransform*> buttons;
};

// The saved "changeController" moves button i to entry i; what cannot be read
// is reported and leaves that button (and the saved text) alone.
struct LayoutCase {
    const char* name;
    const char* saved;  // null: the key is absent
    // One position per button, in slot order; buttons that stay put are listed too, because the
    // whole vector is compared.
    std::vector<Vector2> expected;
    const char* warning;  // a fragment of the expected log line, or null
};

class SavedLayout : public TouchControls, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(SavedLayout, AppliedOnCreation) {
    const LayoutCase& k = GetParam();
    // Has to come before Panel(), whose creation step does the reading. A null skips the write, so
    // the key is really absent.
    if (k.saved) Saved().WriteText("changeController", k.saved);

    Panel();

    EXPECT_EQ(Positions(), k.expected);
    if (k.warning) {
        EXPECT_TRUE(Log::CapturedContains(k.warning)) << "expected a message containing: " << k.warning;
    } else {
        // A quiet case may log nothing that mentions the key, whatever the wording.
        EXPECT_FALSE(Log::CapturedContains("changeController"));
    }
    // Reading must not create the key either: in the Absent case it has to be missing afterwards.
    EXPECT_EQ(Saved().Has("changeController"), k.saved != nullptr);
    if (k.saved) {
        EXPECT_EQ(Saved().ReadText("changeController"), k.saved) << "the saved layout is only read";
    }
}

// Entries are separated by ';', coordinates by ',', and entry i belongs to button i. In BadEntry,
// buttons 0, 2 and 3 move while button 1 keeps (2, 2), so an unreadable entry does not shift the
// later ones. Too few entries leave the remaining buttons alone without a message; a fifth is
// reported, yet the first four still apply. "10.5" counts as unreadable, since coordinates must be
// whole numbers.
INSTANTIATE_TEST_SUITE_P(
    Cases, SavedLayout,
    ::testing::Values(
        LayoutCase{"Absent", nullptr, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}, nullptr},
        LayoutCase{"AllFour", "-300,75;-150,120;150,80;300,350", {{-300, 75}, {-150, 120}, {150, 80}, {300, 350}},
                   nullptr},
        LayoutCase{"OnlyTwo", "10,20;-30,40", {{10, 20}, {-30, 40}, {3, 3}, {4, 4}}, nullptr},
        LayoutCase{"BadEntry", "10,20;abc,5;50,-60;70,80", {{10, 20}, {2, 2}, {50, -60}, {70, 80}},
                   "entry 1 \"abc,5\""},
        LayoutCase{"MissingY", "10,20;30;50,60;70,80", {{10, 20}, {2, 2}, {50, 60}, {70, 80}}, "entry 1 \"30\""},
        LayoutCase{"Fractions", "10.5,20;30,40;50,60;70,80", {{1, 1}, {30, 40}, {50, 60}, {70, 80}}, "entry 0"},
        LayoutCase{"TooMany", "1,2;3,4;5,6;7,8;9,10", {{1, 2}, {3, 4}, {5, 6}, {7, 8}}, "5 entries for 4 buttons"},
        LayoutCase{"Empty", "", {{1, 1}, {2, 2}, {3, 3}, {4, 4}}, "entry 0 \"\""}),
    [](const ::testing::TestParamInfo<LayoutCase>& i) { return std::string(i.param.name); });

TEST_F(TouchControls, SavedPositionsOffTheCanvasAreBroughtBackInside) {
    GameObject& canvasObject = scene->CreateObject("Canvas");
    canvasObject.AddComponent<RectTransform>();
    canvasObject.AddComponent<Canvas>();
    // Made by hand instead of with Panel(), because these buttons need the canvas as their parent
    // and a size for the bounds checks.
    for (int i = 0; i < 4; ++i) {
        GameObject& b = scene->CreateObject("Button" + std::to_string(i));
        b.transform().SetParent(&canvasObject.transform());
        RectTransform* rt = b.AddComponent<RectTransform>();
        rt->sizeDelta = {100, 100};
        buttons.push_back(rt);
    }
    // Entry 0 is far out in x only, entry 1 in both directions, and entry 2 holds the largest
    // 32-bit signed integer, which must still be read as a number. Entry 3 lies inside and serves
    // as the control.
    Saved().WriteText("changeController", "5000,0;-5000,-5000;2147483647,2147483647;100,-50");
    scene->BeginBuilding();
    GameObject& panel = scene->CreateObject("MobileInput");
    MobileInput* input = panel.AddComponent<MobileInput>();
    for (int i = 0; i < 4; ++i) input->buttons[size_t(i)] = buttons[size_t(i)];
    scene->FinishBuilding();
    scene->RunCreation(panel);

    const Rect area = canvasObject.GetComponent<RectTransform>()->canvasRect();
    // A canvas no wider than a 100-unit button would leave no room to bring one back into, so the
    // test ends here in that case.
    ASSERT_GT(area.width, 100);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Rect r = buttons[size_t(i)]->canvasRect();
        // Each edge may stick out by up to one unit and still pass.
        EXPECT_GE(r.xMin(), area.xMin() - 1);
        EXPECT_LE(r.xMax(), area.xMax() + 1);
        EXPECT_GE(r.yMin(), area.yMin() - 1);
        EXPECT_LE(r.yMax(), area.yMax() + 1);
        EXPECT_TRUE(Log::CapturedContains("button " + std::to_string(i) + " at ")) << "and the log says so";
    }
    EXPECT_EQ(buttons[3]->anchoredPosition, Vector2(100, -50)) << "a position on the canvas is kept";
    EXPECT_FALSE(Log::CapturedContains("button 3 at "));
    // Only the buttons are corrected; the stored text keeps its far-off numbers.
    EXPECT_EQ(Saved().ReadText("changeController"), "5000,0;-5000,-5000;2147483647,2147483647;100,-50");
}

TEST_F(TouchControls, EmptyButtonSlotsAreSkipped) {
    Saved().WriteText("changeController", "10,20;30,40;50,60;70,80");
    RectTransform& only = Element("Only", {0, 0});
    scene->BeginBuilding();
    GameObject& panel = scene->CreateObject("MobileInput");
    MobileInput* input = panel.AddComponent<MobileInput>();
    // Only slot 2 is filled, and it must get entry 2, (50, 60). An empty slot therefore uses up
    // its entry instead of passing it on to the next button.
    input->buttons[2] = &only;
    scene->FinishBuilding();
    scene->RunCreation(panel);
    EXPECT_EQ(only.anchoredPosition, Vector2(50, 60));
}

TEST_F(TouchControls, StartTakesTheCharacterAndShowsPause) {
    Character c = MakeCharacter({0, 5});
    GameManager manager;
    manager.activePlayer = c.object;
    // Has to be set before the first step, in which the panel looks for the character.
    GameManager::GM = &manager;
    GameObject& pause = scene->CreateObject("Pause");
    // Hidden first, so that finding it active after the step proves the panel showed it.
    pause.SetActive(false);
    MobileInput& input = Panel();
    input.pauseButton = &pause;

    Steps(1);

    EXPECT_EQ(input.pm.get(), c.pm);
    EXPECT_TRUE(pause.activeSelf());
    input.MooveLeft();
    // The character's runSpeed of 7 with a minus sign for left, set by the call itself without
    // another step.
    EXPECT_FLOAT_EQ(c.pm->horizontalMoove, -7);
    // `manager` is a local, so the global must not outlive it. The checks above are EXPECTs, which
    // let the test go on after a failure; an ASSERT there could skip this reset.
    GameManager::GM = nullptr;
}

TEST_F(TouchControls, EventCheckTakesTheCharacterAndLogsPointerEvents) {
    Character c = MakeCharacter({0, 5});
    GameManager manager;
    manager.activePlayer = c.object;
    GameManager::GM = &manager;
    EventCheck* check = scene->CreateObject("Check").AddComponent<EventCheck>();
    Steps(1);
    EXPECT_EQ(check->pm.get(), c.pm);

    PointerEventData e;
    check->OnPointerDown(e);
    check->OnPointerUp(e);
    check->OnSubmit();
    std::vector<LogLine> lines = Log::TakeCaptured();
    std::vector<std::string> texts;
    for (const LogLine& l : lines) texts.push_back(l.text);
    // The whole captured list is compared, in order, so any further message from the set-up or the
    // step would fail this as well.
    EXPECT_EQ(texts, (std::vector<std::string>{"OnPointerDown called.", "OnPointerUp called.", "OnSubmit called."}));
    GameManager::GM = nullptr;
}

TEST_F(TouchControls, ButtonsWithoutACharacterDoNothing) {
    // No step is run, so nothing has filled `pm`, and each call below has to cope with a null
    // character.
    MobileInput& input = Panel();
    input.MooveRight();
    input.MooveLeft();
    input.StopCharacter();
    input.MakeJump();
    input.StopJump();
    EXPECT_EQ(input.pm.get(), nullptr);
}

// The booster drawer slides between its two positions and swaps the toggle's image.
TEST_F(TouchControls, BoosterDrawerOpensAndCloses) {
    RectTransform& drawer = Element("Boosters", {0, -100});
    GameObject& mover = scene->CreateObject("Mover");
    ChangeRectTransform* crt = mover.AddComponent<ChangeRectTransform>();
    crt->mooveObject = &drawer;
    Image* toggle = scene->CreateObject("Toggle").AddComponent<Image>();
    // Two separate objects, because the checks tell the images apart by pointer.
    auto up = std::make_shared<Sprite>();
    auto down = std::make_shared<Sprite>();

    MobileInput& input = Panel();
    input.crt = crt;
    input.buttonImage = toggle;
    input.up = up;
    input.down = down;
    // The drawer already stands at targetDown, which agrees with openBooster being false, so the
    // first call has to send it to targetUp.
    input.targetUp = {0, -90};
    input.targetDown = {0, -100};
    ASSERT_FALSE(input.openBooster) << "starts closed";

    input.OpenBoosters();
    EXPECT_TRUE(input.openBooster);
    // Flag and image change at once, while the position is checked only after 1.5 seconds. The
    // names cross: the open drawer shows `down`, the closed one `up`.
    EXPECT_EQ(toggle->sprite, down);
    engine->AdvanceSeconds(1.5f);
    EXPECT_EQ(drawer.anchoredPosition, Vector2(0, -90));

    input.OpenBoosters();
    EXPECT_FALSE(input.openBooster);
    EXPECT_EQ(toggle->sprite, up);
    engine->AdvanceSeconds(1.5f);
    EXPECT_EQ(drawer.anchoredPosition, Vector2(0, -100));
}

// Layout previews: a drag moves by the pointer's movement in canvas units,
// held within the allowed band; the end of the drag snaps toward zero.
struct DragCase {
    Vector2 start;
    Vector2 deltaPixels;
    // Pixels per canvas unit: at scale 2, a drag of 40 pixels moves the button 20 units.
    float scale;
    Vector2 afterDrag;
};

class PreviewDrag : public TouchControls, public ::testing::WithParamInterface<DragCase> {};

TEST_P(PreviewDrag, FollowsThePointerWithinTheBand) {
    const DragCase& k = GetParam();
    Canvas* canvas = scene->CreateObject("Canvas").AddComponent<Canvas>();
    canvas->SetScaleFactor(k.scale);
    ChangeMobileConroller* preview = scene->CreateObject("Preview").AddComponent<ChangeMobileConroller>();
    preview->button = &Element("Button", k.start);
    // Gives the horizontal band -300 to 300. The vertical limits the cases expect, 75 and 350, are
    // not set here but are the component's own.
    preview->clampX = 300;
    preview->mainCanvas = canvas;

    PointerEventData e;
    e.delta = k.deltaPixels;
    preview->OnDrag(e);
    EXPECT_NEAR(preview->button->anchoredPosition.x, k.afterDrag.x, 1e-4f);
    EXPECT_NEAR(preview->button->anchoredPosition.y, k.afterDrag.y, 1e-4f);
}

// The sum is clamped, not the movement: 250 + 250 = 500 is held at 300, 100 - 80 = 20 is raised to
// 75, and 300 + 200 = 500 is lowered to 350. In the last case 15 / 1.5 = 10 and 9 / 1.5 = 6, which
// gives (10, 106).
INSTANTIATE_TEST_SUITE_P(Cases, PreviewDrag,
                         ::testing::Values(DragCase{{0, 100}, {40, 20}, 2, {20, 110}},
                                           DragCase{{250, 100}, {250, 0}, 1, {300, 100}},
                                           DragCase{{-250, 100}, {-500, 0}, 1, {-300, 100}},
                                           DragCase{{0, 100}, {0, -80}, 1, {0, 75}},
                                           DragCase{{0, 300}, {0, 200}, 1, {0, 350}},
                                           DragCase{{0, 100}, {15, 9}, 1.5f, {10, 106}}));

TEST_F(TouchControls, PreviewSnapsTowardZeroWhenTheDragEnds) {
    ChangeMobileConroller* preview = scene->CreateObject("Preview").AddComponent<ChangeMobileConroller>();
    preview->button = &Element("Button", {-12.7f, 80.9f});
    PointerEventData e;
    preview->OnEndDrag(e);
    // The fraction is dropped: rounding down would give -13 for x, and rounding to nearest 81 for
    // y. The result is whole numbers, the only kind the saved layout's reader accepts.
    EXPECT_EQ(preview->button->anchoredPosition, Vector2(-12, 80));
}

} // namespace
} // namespace ct::test
