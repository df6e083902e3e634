// Dragging: begin after the threshold, deltas in screen pixels with y up, an
// end on release, and a press target that gives way to a drag.
#include "ui/UiFixture.h"

namespace ct {
namespace {

using Log = std::vector<std::string>;

/// Moves its RectTransform by the drag in canvas units, as the layout editor does.
class Draggable : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    Log* log = nullptr;
    std::vector<Vector2> deltas;
    Ref<Canvas> canvas;
    void OnBeginDrag(PointerEventData& e) override { Put("begin", e); }
    void OnDrag(PointerEventData& e) override {
        deltas.push_back(e.delta);
        RectTransform* rt = GetComponent<RectTransform>();
        rt->SetAnchoredPosition(rt->anchoredPosition + e.delta / canvas->scaleFactor());
        Put("drag", e);
    }
    void OnEndDrag(PointerEventData& e) override { Put("end", e); }

private:
    void Put(const char* what, const PointerEventData& e) {
        log->push_back(gameObject().name + ":" + what + (e.dragging ? "" : " (not dragging)"));
    }
};

class Drags : public test::UiFixture {
protected:
    void SetUp() override {
        Open(1600, 1200);  // scale factor 2 against the 800 x 600 design
        canvas = &MakeCanvas("Canvas");
        knobObj = &Box("Knob", *canvas, {100, 100, 50, 50});
        Paint(*knobObj, {1, 1, 1, 1});
        knob = knobObj->AddComponent<Draggable>();
        knob->log = &log;
        knob->canvas = canvas->GetComponent<Canvas>();
    }
    GameObject* canvas = nullptr;
    GameObject* knobObj = nullptr;
    Draggable* knob = nullptr;
};

TEST_F(Drags, DeltasAfterTheThresholdThenAnEnd) {
    const Vector2 start{250, 250};  // the knob's centre in pixels
    ui->PointerDown(0, start);
    ui->PointerMove(0, start + Vector2{4, 0});  // under 10 px: no drag yet
    EXPECT_TRUE(log.empty());
    ui->PointerMove(0, start + Vector2{12, 0});
    ui->PointerMove(0, start + Vector2{12, 30});  // up the screen is +y
    ui->PointerUp(0, start + Vector2{12, 30});
    EXPECT_EQ(log, (Log{"Knob:begin", "Knob:drag", "Knob:drag", "Knob:end"}));
    ASSERT_EQ(knob->deltas.size(), 2u);
    EXPECT_EQ(knob->deltas[0], (Vector2{8, 0}));
    EXPECT_EQ(knob->deltas[1], (Vector2{0, 30}));
    // 38 px of drag at scale 2 is 19 canvas units; the 4 px before the drag began are not seen.
    EXPECT_EQ(knobObj->GetComponent<RectTransform>()->anchoredPosition, (Vector2{104, 115}));
    EXPECT_FALSE(ui->pointers().IsDragging(0));

    // A new press starts over: moving within the threshold is no drag.
    log.clear();
    ui->PointerDown(0, start);
    ui->PointerMove(0, start + Vector2{0, 9});
    ui->PointerUp(0, start + Vector2{0, 9});
    EXPECT_TRUE(log.empty());
}

TEST_F(Drags, AButtonOnADraggablePanelGivesWayToTheDrag) {
    Button& b = MakeButton("Inside", *knobObj, {10, 10, 30, 30});
    (void)b;
    const Vector2 onButton{250, 250};
    ui->PointerDown(0, onButton);
    EXPECT_EQ(log, (Log{"Inside down"}));
    ui->PointerMove(0, onButton + Vector2{0, 20});
    // The button is released at once and the panel drags; no click at the end.
    ui->PointerUp(0, onButton + Vector2{0, 20});
    EXPECT_EQ(log, (Log{"Inside down", "Inside up", "Knob:begin", "Knob:drag", "Knob:end"}));

    // A plain tap on it still clicks.
    log.clear();
    Vector2 c;
    ASSERT_TRUE(b.GetComponent<RectTransform>()->ScreenCenter(c));
    ui->PointerDown(1, c);
    ui->PointerUp(1, c);
    EXPECT_EQ(log, (Log{"Inside down", "Inside up", "Inside click"}));
}

TEST_F(Drags, EnterAndExitFollowTheFinger) {
    GameObject& pad = Box("Pad", *canvas, {300, 100, 50, 50});
    Paint(pad, {1, 1, 1, 1});
    pad.AddComponent<test::PointerRecorder>()->log = &log;
    knobObj->AddComponent<test::PointerRecorder>()->log = &log;
    knob->SetEnabled(false);

    ui->PointerDown(2, {250, 250});           // on the knob
    ui->PointerMove(2, {650, 250});           // slides onto the pad
    ui->PointerUp(2, {650, 250});
    EXPECT_EQ(log, (Log{"Knob:enter#2", "Knob:down#2", "Knob:exit#2", "Pad:enter#2", "Knob:up#2", "Pad:exit#2"}));
}

} // namespace
} // namespace ct
