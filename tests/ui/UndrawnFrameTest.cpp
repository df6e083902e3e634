// A frame that draws nothing places nothing, yet what a layout sets on the
// scene (button tints, slider fills, the canvas's own size) must be what it
// would be had the interface been laid out at the start of every frame.
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ui/UiFixture.h"

namespace ct {
namespace {

class UndrawnFrame : public test::UiFixture {
protected:
    // A canvas with a button, a slider and a button in a panel; a second canvas
    // with a button. Returns what each frame of `changes` leaves, frame by frame.
    std::vector<std::string> Play(bool layOutEachFrame) {
        Open(800, 600);
        engine->SetDrawEveryFrame(false);
        GameObject& canvas = MakeCanvas("Canvas");
        Button& plain = MakeButton("Plain", canvas, {10, 10, 100, 40});
        GameObject& panel = Box("Panel", canvas, {200, 10, 300, 200});
        Button& inPanel = MakeButton("InPanel", panel, {10, 10, 100, 40});
        GameObject& sliderObject = Box("Slider", canvas, {10, 300, 400, 30});
        GameObject& fill = Box("Fill", sliderObject, {0, 0, 400, 30});
        Paint(fill, {0, 1, 0, 1});
        Slider* slider = sliderObject.AddComponent<Slider>();
        slider->fillRect = fill.GetComponent<RectTransform>();
        slider->SetValueWithoutNotify(0.5f);
        Ref<Slider> sliderRef(slider);
        GameObject& other = MakeCanvas("Other");
        Button& far = MakeButton("Far", other, {500, 500, 100, 40});

        // Fields written directly, as the game and the console do.
        std::vector<std::function<void()>> changes = {
            [] {},
            [&] { plain.interactable = false; },
            [&] { panel.SetActive(false); },
            [&] { inPanel.interactable = false; },  // hidden: keeps its last tint
            [&] { panel.SetActive(true); },
            [&] { slider->maxValue = 2; },
            [&] { slider->minValue = 0.25f; },
            [&] { other.GetComponent<Canvas>()->enabled = false; },
            [&] { far.interactable = false; },  // on a disabled canvas: not yet
            [&] { other.GetComponent<Canvas>()->enabled = true; },
            [&] { canvas.GetComponent<CanvasScaler>()->referenceResolution = {400, 300}; },
            [&] { plain.enabled = false; },
            [&] { plain.enabled = true; plain.interactable = true; },
            [&] { scene->Destroy(&sliderObject); },
        };
        std::vector<std::string> frames;
        for (auto& change : changes) {
            change();
            if (layOutEachFrame) ui->Layout();
            engine->Frame(1.f / 60.f);
            std::ostringstream s;
            for (const Button* b : {&plain, &inPanel, &far}) {
                Color t = b->targetGraphic.get()->tint();
                s << b->gameObject().name << " tint " << t.r << " " << t.g << " " << t.b << " " << t.a << "; ";
            }
            if (RectTransform* f = sliderRef ? sliderRef->fillRect.get() : nullptr)
                s << "fill " << f->anchorMin.x << ".." << f->anchorMax.x << "; ";
            for (GameObject* c : {&canvas, &other}) {
                Vector2 size = c->GetComponent<RectTransform>()->sizeDelta;
                s << c->name << " " << size.x << "x" << size.y << "; ";
            }
            // A hit test lays out for itself: the button under the point, or none.
            Graphic* hit = ui->Raycast({60, 30});
            s << "hit " << (hit ? hit->gameObject().name : "none");
            frames.push_back(s.str());
        }
        return frames;
    }
};

TEST_F(UndrawnFrame, LeavesWhatALayoutAtTheStartOfEachFrameLeaves) {
    std::vector<std::string> eager = Play(true);
    std::vector<std::string> settled = Play(false);
    ASSERT_EQ(settled.size(), eager.size());
    for (size_t i = 0; i < eager.size(); ++i) EXPECT_EQ(settled[i], eager[i]) << "after change " << i;
    // The changes did show: a disabled tint, a moved fill, a rescaled canvas.
    EXPECT_NE(eager[1], eager[0]);
    EXPECT_NE(eager[5], eager[4]);
    EXPECT_NE(eager[10], eager[9]);
}

} // namespace
} // namespace ct
