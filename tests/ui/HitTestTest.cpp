// Hit tests: the topmost raycast target wins; hidden, disabled, non-target and
// non-blocking graphics are passed over; canvases stack by kind and order.
#include "ui/UiFixture.h"

namespace ct {
namespace {

class HitTest : public test::UiFixture {
protected:
    void SetUp() override {
        Open(800, 600);
        canvas = &MakeCanvas("Canvas");
        back = &Paint(Box("Back", *canvas, {0, 0, 400, 400}), {0, 0, 1, 1});
        front = &Paint(Box("Front", *canvas, {100, 100, 200, 200}), {1, 0, 0, 1});
        child = &Paint(Box("Child", front->gameObject(), {50, 50, 50, 50}), {0, 1, 0, 1});
    }
    const std::string Hit(Vector2 p) {
        Graphic* g = ui->Raycast(p);
        return g ? g->gameObject().name : "nothing";
    }
    GameObject* canvas = nullptr;
    Image *back = nullptr, *front = nullptr, *child = nullptr;
};

TEST_F(HitTest, TopmostWinsAndSkippedGraphicsLetThePointerThrough) {
    const Vector2 onChild{170, 170}, onFront{120, 120}, onBack{50, 50}, outside{500, 500};
    EXPECT_EQ(Hit(onChild), "Child");  // a child draws over its parent
    EXPECT_EQ(Hit(onFront), "Front");  // a later sibling over an earlier one
    EXPECT_EQ(Hit(onBack), "Back");
    EXPECT_EQ(Hit(outside), "nothing");

    child->gameObject().SetActive(false);
    EXPECT_EQ(Hit(onChild), "Front") << "hidden";
    child->gameObject().SetActive(true);

    child->raycastTarget = false;
    EXPECT_EQ(Hit(onChild), "Front") << "not a raycast target";
    child->raycastTarget = true;

    child->SetEnabled(false);
    EXPECT_EQ(Hit(onChild), "Front") << "disabled graphic";
    child->SetEnabled(true);

    front->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(Hit(onChild), "Back") << "group that does not block, with its child";
    EXPECT_EQ(Hit(onFront), "Back");

    front->gameObject().GetComponent<CanvasGroup>()->alpha = 0;
    front->gameObject().GetComponent<CanvasGroup>()->blocksRaycasts = true;
    EXPECT_EQ(Hit(onFront), "Front") << "an invisible group still blocks";

    canvas->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(Hit(onBack), "nothing") << "disabled canvas";
}

TEST_F(HitTest, CanvasesStackBySortingOrderThenHierarchy) {
    GameObject& popup = MakeCanvas("Popup");  // later in the hierarchy: on top at equal order
    Paint(Box("Dialog", popup, {0, 0, 800, 600}), {1, 1, 1, 0.5f});
    EXPECT_EQ(Hit({50, 50}), "Dialog");

    canvas->GetComponent<Canvas>()->sortingOrder = 5;
    EXPECT_EQ(Hit({50, 50}), "Back");
    ui->Layout();
    ASSERT_EQ(ui->passes().size(), 2u);
    EXPECT_EQ(ui->passes()[0].canvas, popup.GetComponent<Canvas>());  // drawn first, below

    // A world-space canvas is under every overlay, whatever its order.
    popup.GetComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    popup.GetComponent<Canvas>()->sortingOrder = 100;
    ui->Layout();
    EXPECT_EQ(ui->passes().back().canvas, canvas->GetComponent<Canvas>());
}

} // namespace
} // namespace ct
