// Interface objects written in a scene file: every component's fields by
// name, references between them, event lists, and clear messages for bad values.
#include "ui/UiFixture.h"

#include <fstream>

#include "platform/core/SceneReader.h"
#include "platform/ui/KeyBinding.h"
#include "support/TestEngine.h"

namespace ct {
namespace {

using Log = std::vector<std::string>;

const char* kHud = R"({"objects": [
 {"id": "canvas", "name": "Canvas", "components": [
   {"type": "RectTransform"},
   {"type": "Canvas", "fields": {"sortingOrder": 2}},
   {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [800, 600],
                                        "screenMatchMode": "MatchWidthOrHeight", "matchWidthOrHeight": 1}}]},
 {"id": "probe", "name": "Probe", "components": [{"type": "UiProbe"}]},
 {"id": "jump", "name": "Jump", "parent": "canvas", "components": [
   {"type": "RectTransform", "fields": {"anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
                                         "anchoredPosition": [-20, 20], "sizeDelta": [120, 120]}},
   {"type": "Image", "fields": {"color": [255, 255, 255, 128], "type": "Sliced", "preserveAspect": true}},
   {"type": "Button", "fields": {"targetGraphic": {"ref": "jump", "component": "Image"},
      "pressedColor": [0.5, 0.5, 0.5, 1],
      "onPointerDown": [{"target": {"ref": "probe"}, "component": "UiProbe", "operation": "Note", "argument": "jump pressed"}],
      "onPointerUp": [{"target": {"ref": "probe"}, "operation": "Note", "argument": "jump released"}]}},
   {"type": "KeyBinding", "fields": {"keys": ["Space", "South"]}}]},
 {"id": "label", "name": "Label", "parent": "jump", "components": [
   {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
   {"type": "Text", "fields": {"text": "Прыжок", "fontSize": 20, "alignment": "MiddleCenter", "wrap": false,
                                "font": "fonts/DejaVuSans.ttf", "raycastTarget": false}}]},
 {"id": "bar", "name": "Health", "parent": "canvas", "components": [
   {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                                         "anchoredPosition": [20, -20], "sizeDelta": [200, 30]}},
   {"type": "Slider", "fields": {"value": 2, "maxValue": 3, "wholeNumbers": true, "interactable": false,
                                  "direction": "LeftToRight", "fillRect": {"ref": "fill", "component": "RectTransform"}}},
   {"type": "CanvasGroup", "fields": {"alpha": 0.5, "blocksRaycasts": false, "interactable": true,
                                       "ignoreParentGroups": false}}]},
 {"id": "fill", "name": "Fill", "parent": "bar", "components": [
   {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
   {"type": "Image", "fields": {"type": "Filled", "fillMethod": "Horizontal", "fillOrigin": 0,
                                 "pixelsPerUnitMultiplier": 2}}]}
]})";

class HudFile : public test::UiFixture {
protected:
    // Makes scene loading read files: the fixture's temporary directory becomes an asset root and
    // SceneReader the engine's scene factory.
    void SetUp() override {
        Open(1600, 1200);
        // An ofstream does not create missing directories, so without this Write would produce no
        // file.
        std::filesystem::create_directories(dir.File("scenes"));
        std::vector<std::string> roots = engine->assets().roots();
        // Goes in front of the existing roots and does not replace them, because the label's font
        // must still be found there.
        roots.insert(roots.begin(), dir.path());
        engine->assets().SetRoots(roots);
        engine->SetSceneFactory(std::make_unique<SceneReader>());
    }
    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before Load reads it. An existing file of that name is overwritten.
        std::ofstream(dir.File("scenes/" + name + ".json")) << text;
    }
    // Loads at once and then takes scene and ui anew from the engine, since a successful load
    // replaces the active scene and the old pointers would no longer refer to it. After a failed
    // load they point to the scene that kept running.
    bool Load(const std::string& name, std::string& error) {
        bool ok = engine->LoadSceneNow(name, error);
        scene = engine->activeScene();
        ui = scene->System<UISystem>();
        return ok;
    }
    test::TempDir dir;
};

TEST_F(HudFile, EveryComponentReadsItsFieldsAndWorks) {
    Write("Hud", kHud);
    std::string error;
    ASSERT_TRUE(Load("Hud", error)) << error;
    GameObject& jump = *scene->Find("Canvas/Jump");
    Canvas& canvas = *scene->Find("Canvas")->GetComponent<Canvas>();
    EXPECT_EQ(canvas.sortingOrder, 2);
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 2);  // height-matched: 1200 / 600

    // Lower-right corner, 20 in: x 800 - 140 .. 780 on a canvas 800 wide.
    Rect r = jump.GetComponent<RectTransform>()->canvasRect();
    EXPECT_EQ(r, (Rect{660, 20, 120, 120}));
    Image& img = *jump.GetComponent<Image>();
    // The file's 128 is read on a scale of 255, giving about 0.502.
    EXPECT_NEAR(img.color.a, 128.f / 255.f, 1e-6f);
    EXPECT_EQ(img.type, ImageType::Sliced);
    Button& button = *jump.GetComponent<Button>();
    // The button refers to its own object by id, and the component name picks the Image from it.
    EXPECT_EQ(button.targetGraphic.get(), &img);
    Text& label = *scene->Find("Canvas/Jump/Label")->GetComponent<Text>();
    EXPECT_EQ(label.text, "Прыжок");
    EXPECT_EQ(label.alignment, TextAnchor::MiddleCenter);
    EXPECT_FALSE(label.raycastTarget);
    ASSERT_NE(label.font, nullptr);
    EXPECT_EQ(label.font->path(), "fonts/DejaVuSans.ttf");

    // The key and a tap both work the button through its event lists.
    ui->KeyDown("space");
    // The file spells the key "Space", so press and release must both match it regardless of case.
    ui->KeyUp("space");
    Vector2 c;
    ASSERT_TRUE(jump.GetComponent<RectTransform>()->ScreenCenter(c));
    // The label stretches over the whole button and is drawn above it, so the image is hit only
    // because the label's raycastTarget is false.
    EXPECT_EQ(ui->Raycast(c), &img) << "the label does not catch taps";
    ui->PointerDown(0, c);
    // Has to be read between press and release, while the button is held.
    EXPECT_EQ(img.tint(), button.pressedColor);
    ui->PointerUp(0, c);
    // The first pair comes from the key, the second from the tap; both event lists call Note on
    // the probe, which writes the log.
    EXPECT_EQ(log, (Log{"jump pressed", "jump released", "jump pressed", "jump released"}));

    // The value came before its range in the file and still holds; the filled image shows it.
    Slider& bar = *scene->Find("Canvas/Health")->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(bar.value(), 2);
    // The fill is brought up to date during the frame's layout, so it is read only afterwards: 2
    // of 3 gives 2/3.
    engine->Frame(1.f / 60.f);
    Image& fill = *scene->Find("Canvas/Health/Fill")->GetComponent<Image>();
    EXPECT_NEAR(fill.fillAmount, 2.f / 3.f, 1e-6f);
    EXPECT_FLOAT_EQ(fill.pixelsPerUnitMultiplier, 2);
    // Fill has no group of its own; the 0.5 comes from the one on its parent, Health.
    EXPECT_NEAR(CanvasGroup::AlphaOf(fill.gameObject()), 0.5f, 1e-6f);
}

TEST_F(HudFile, BadValuesNameTheFieldAndKeepTheSceneThatRuns) {
    Write("Hud", kHud);
    std::string error;
    ASSERT_TRUE(Load("Hud", error)) << error;
    // A component with one wrong field, and a piece of text the error must contain.
    struct Bad {
        const char* component;
        const char* fields;
        const char* says;
    };
    // Covers unknown enum names, a sprite that cannot be found, values of the wrong JSON type and
    // a field the component does not have, which must be reported and not skipped.
    const Bad bad[] = {
        {"Text", R"({"alignment": "Middle"})", "Text.alignment: unknown value \"Middle\""},
        {"Canvas", R"({"renderMode": "Screen"})", "Canvas.renderMode: unknown value \"Screen\""},
        {"Image", R"({"sprite": "sprites/none.json#x"})", "Image.sprite"},
        {"RectTransform", R"({"anchorMin": "left"})", "RectTransform.anchorMin"},
        {"KeyBinding", R"({"keys": "Space"})", "KeyBinding.keys: expected an array"},
        {"Button", R"({"onClik": []})", "Button.onClik"},
    };
    for (const Bad& b : bad) {
        // Each round overwrites the same file. The last row, for example, yields a component of
        // {"type": "Button", "fields": {"onClik": []}}.
        Write("Broken", std::string(R"({"objects": [{"id": "x", "name": "Broken", "components": [{"type": ")") +
                            b.component + R"(", "fields": )" + b.fields + "}]}]}");
        // New for each round, so a message left from the row before cannot satisfy the searches
        // below.
        std::string why;
        EXPECT_FALSE(Load("Broken", why)) << b.component;
        EXPECT_NE(why.find(b.says), std::string::npos) << why;
        EXPECT_NE(why.find("Broken"), std::string::npos) << why;
        // Load has just fetched scene from the engine again, so this checks the scene that is
        // really active, not a pointer kept from before.
        EXPECT_EQ(scene->name(), "Hud") << "the running scene stays";
    }
}

} // namespace
} // namespace ct
