// Buttons: hold buttons with several fingers, clicks, interactability, tints,
// the operations the automation console calls, and key bindings.
#include "ui/UiFixture.h"

#include "platform/core/RuntimeContext.h"
#include "platform/ui/KeyBinding.h"

namespace ct {
namespace {

using Log = std::vector<std::string>;

class Buttons : public test::UiFixture {
protected:
    void SetUp() override {
        Open(800, 600);
        canvas = &MakeCanvas("Canvas");
        right = &MakeButton("Right", *canvas, {20, 20, 100, 100});
        jump = &MakeButton("Jump", *canvas, {600, 20, 100, 100});
    }
    static Vector2 Centre(const Button& b) {
        Vector2 c;
        EXPECT_TRUE(b.GetComponent<RectTransform>()->ScreenCenter(c));
        return c;
    }
    GameObject* canvas = nullptr;
    Button* right = nullptr;
    Button* jump = nullptr;
};

TEST_F(Buttons, OneThumbHoldsWhileAnotherFingerTaps) {
    ui->PointerDown(0, Centre(*right));
    EXPECT_TRUE(right->isPressed());
    ui->PointerDown(1, Centre(*jump));
    ui->PointerUp(1, Centre(*jump));
    EXPECT_TRUE(right->isPressed()) << "the other finger's release is not this one's";
    EXPECT_FALSE(jump->isPressed());
    EXPECT_EQ(log, (Log{"Right down", "Jump down", "Jump up", "Jump click"}));

    // The thumb slides off the button and lifts: a release, but no click.
    ui->PointerMove(0, {400, 300});
    ui->PointerUp(0, {400, 300});
    EXPECT_EQ(log, (Log{"Right down", "Jump down", "Jump up", "Jump click", "Right up"}));
    EXPECT_FALSE(right->isPressed());
    EXPECT_FALSE(ui->pointers().IsDown(0));
}

TEST_F(Buttons, ClickNeedsTheReleaseOverTheSameButton) {
    ui->PointerDown(0, Centre(*right));
    ui->PointerUp(0, Centre(*jump));  // released over another button
    EXPECT_EQ(log, (Log{"Right down", "Right up"}));

    // A label inside the button passes its tap on to the button.
    log.clear();
    GameObject& label = Element("Label", right->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    label.AddComponent<Text>()->text = "→";
    EXPECT_EQ(ui->Raycast(Centre(*right)), label.GetComponent<Graphic>());
    ui->PointerDown(-1, Centre(*right));
    ui->PointerUp(-1, Centre(*right));
    EXPECT_EQ(log, (Log{"Right down", "Right up", "Right click"}));
}

TEST_F(Buttons, APressWhoseReleaseWasLostEndsBeforeTheNextOne) {
    ui->PointerDown(0, Centre(*right));
    ui->PointerDown(0, Centre(*right));  // the same finger id again: the lift never came
    EXPECT_EQ(log, (Log{"Right down", "Right up", "Right down"}));
    EXPECT_TRUE(right->isPressed());
    ui->PointerUp(0, Centre(*right));
    EXPECT_EQ(log.back(), "Right click");
    EXPECT_FALSE(right->isPressed());
}

TEST_F(Buttons, NotInteractableIgnoresPressesButEndsAHoldItTook) {
    right->interactable = false;
    ui->PointerDown(0, Centre(*right));
    ui->PointerUp(0, Centre(*right));
    EXPECT_TRUE(log.empty());

    // Pressed, then switched off while held (a pause panel): the hold still ends.
    right->interactable = true;
    ui->PointerDown(0, Centre(*right));
    right->interactable = false;
    ui->PointerUp(0, Centre(*right));
    EXPECT_EQ(log, (Log{"Right down", "Right up"}));
}

TEST_F(Buttons, HiddenWhileHeldGetsNoRelease) {
    ui->PointerDown(0, Centre(*right));
    right->gameObject().SetActive(false);
    ui->PointerUp(0, Centre(*right));
    EXPECT_EQ(log, (Log{"Right down"}));
    right->gameObject().SetActive(true);
    EXPECT_FALSE(right->isPressed()) << "a hidden control forgets its presses";
}

TEST_F(Buttons, TintShowsTheState) {
    Graphic& g = *right->targetGraphic;
    ui->Layout();
    EXPECT_EQ(g.tint(), right->normalColor);
    ui->PointerMove(-1, Centre(*right));
    EXPECT_EQ(g.tint(), right->highlightedColor);
    ui->PointerDown(-1, Centre(*right));
    EXPECT_EQ(g.tint(), right->pressedColor);
    ui->PointerUp(-1, Centre(*right));
    EXPECT_EQ(g.tint(), right->highlightedColor);
    ui->PointerMove(-1, {400, 300});
    EXPECT_EQ(g.tint(), right->normalColor);
    right->interactable = false;
    ui->Layout();
    EXPECT_EQ(g.tint(), right->disabledColor);
    // The drawn colour is the image colour times the tint.
    Color c = g.DrawColor(1);
    EXPECT_NEAR(c.r, 0.8f * 0.78f, 1e-6f);
    EXPECT_NEAR(c.a, 0.5f, 1e-6f);
}

TEST_F(Buttons, ConsoleOperationsPressReleaseAndClickByName) {
    const TypeInfo* t = engine->types().Find("Button");
    ASSERT_NE(t, nullptr);
    RuntimeReadContext ctx(*scene);
    for (const char* op : {"OnPointerDown", "OnPointerUp", "OnPointerClick"}) {
        const OperationInfo* info = t->FindOperation(op);
        ASSERT_NE(info, nullptr) << op;
        info->call(*right, nullptr, ctx);
    }
    EXPECT_EQ(log, (Log{"Right down", "Right up", "Right click"}));
    // Fields of the base classes are there too.
    EXPECT_NE(t->FindField("interactable"), nullptr);
    EXPECT_NE(t->FindField("onClick"), nullptr);
    EXPECT_NE(t->FindField("targetGraphic"), nullptr);

    // A hidden button cannot be pressed by name either.
    log.clear();
    right->gameObject().SetActive(false);
    right->Press();
    right->Click();
    EXPECT_TRUE(log.empty());
}

TEST_F(Buttons, KeysHoldTheBoundButton) {
    KeyBinding* keys = right->gameObject().AddComponent<KeyBinding>();
    keys->keys = {"Right", "D", "DPadRight"};
    jump->gameObject().AddComponent<KeyBinding>()->keys = {"Space", "South"};

    ui->KeyDown("Right");
    ui->KeyDown("d");  // a second key on the same button, any case
    ui->KeyDown("Space");
    ui->KeyUp("Space");
    ui->KeyUp("Right");
    EXPECT_TRUE(keys->held());
    EXPECT_TRUE(right->isPressed());
    ui->KeyUp("D");
    ui->KeyDown("Left");  // bound to nothing
    EXPECT_EQ(log, (Log{"Right down", "Jump down", "Jump up", "Jump click", "Right up", "Right click"}));

    // A gamepad button works the same; a hidden button forgets its held key.
    log.clear();
    ui->KeyDown("DPadRight", true);
    right->gameObject().SetActive(false);
    ui->KeyUp("DPadRight", true);
    right->gameObject().SetActive(true);
    EXPECT_FALSE(keys->held());
    ui->KeyDown("DPadRight", true);
    EXPECT_EQ(log, (Log{"Right down", "Right down"}));
}

} // namespace
} // namespace ct
