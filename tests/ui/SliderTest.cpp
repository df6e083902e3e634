// Sliders: the fill follows the value, values are clamped and rounded, changes
// are announced with the value, and a press sets the value from its place.
#include "ui/UiFixture.h"

namespace ct {
namespace {

using Log = std::vector<std::string>;

class Sliders : public test::UiFixture {
protected:
    void SetUp() override {
        Open(800, 600);
        canvas = &MakeCanvas("Canvas");
        GameObject& bar = Box("HealthBar", *canvas, {100, 100, 300, 40});
        Paint(bar, {0.2f, 0.2f, 0.2f, 1});
        // The fill area leaves 10 units at either end.
        GameObject& area = Element("Fill Area", bar, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, 0});
        fill = &Element("Fill", area, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        Paint(*fill, {0, 1, 0, 1});
        slider = bar.AddComponent<Slider>();
        slider->fillRect = fill->GetComponent<RectTransform>();
        slider->onValueChanged.Add(probe, "UiProbe", "Value");
    }
    GameObject* canvas = nullptr;
    GameObject* fill = nullptr;
    Slider* slider = nullptr;
};

TEST_F(Sliders, FillEndsAtFortyPercent) {
    slider->maxValue = 10;
    slider->SetValue(4);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.4f);
    RectTransform& rt = *fill->GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(rt.anchorMin.x, 0);
    EXPECT_FLOAT_EQ(rt.anchorMax.x, 0.4f);
    Rect r = rt.canvasRect();
    EXPECT_NEAR(r.x, 110, 1e-3f);
    EXPECT_NEAR(r.width, 0.4f * 280, 1e-3f);
    EXPECT_NEAR(r.height, 40, 1e-3f);
    EXPECT_EQ(log, (Log{"value 4.000000"}));

    // A filled image takes the amount instead of being squeezed.
    Image* img = fill->GetComponent<Image>();
    img->type = ImageType::Filled;
    rt.anchorMax.x = 1;
    slider->SetValue(5);
    EXPECT_FLOAT_EQ(img->fillAmount, 0.5f);
    EXPECT_FLOAT_EQ(rt.anchorMax.x, 1);
}

TEST_F(Sliders, ValuesAreClampedRoundedAndAnnouncedOnlyOnChange) {
    slider->minValue = 0;
    slider->maxValue = 3;
    slider->wholeNumbers = true;
    struct Row {
        float set, want;
    };
    const Row rows[] = {{2.4f, 2}, {2.6f, 3}, {7, 3}, {-1, 0}, {0, 0}};
    Log want;
    float last = slider->value();
    for (const Row& r : rows) {
        slider->SetValue(r.set);
        EXPECT_FLOAT_EQ(slider->value(), r.want) << r.set;
        if (r.want != last) want.push_back("value " + std::to_string(r.want));
        last = r.want;
    }
    EXPECT_EQ(log, want);

    // Set before its range (scene fields come in any order): clamped when read.
    slider->wholeNumbers = false;
    slider->maxValue = 1;
    slider->SetValueWithoutNotify(8);
    EXPECT_FLOAT_EQ(slider->value(), 1);
    slider->maxValue = 10;
    EXPECT_FLOAT_EQ(slider->value(), 8);
    ui->Layout();
    EXPECT_FLOAT_EQ(fill->GetComponent<RectTransform>()->anchorMax.x, 0.8f) << "layout updates the fill";
}

TEST_F(Sliders, PressAndDragSetTheValueFromTheirPlace) {
    slider->maxValue = 100;
    // The fill area spans x 110..390: a press at 75 % of it.
    ui->PointerDown(0, {110 + 0.75f * 280, 120});
    EXPECT_NEAR(slider->value(), 75, 1e-3f);
    ui->PointerMove(0, {110 + 0.25f * 280, 120});  // far enough to drag
    EXPECT_NEAR(slider->value(), 25, 1e-3f);
    ui->PointerUp(0, {110 + 0.25f * 280, 120});

    // Right to left, and a health bar the player cannot move.
    slider->direction = SliderDirection::RightToLeft;
    ui->PointerDown(0, {110 + 0.75f * 280, 120});
    EXPECT_NEAR(slider->value(), 25, 1e-3f);
    ui->PointerUp(0, {110 + 0.75f * 280, 120});
    EXPECT_FLOAT_EQ(fill->GetComponent<RectTransform>()->anchorMin.x, 0.75f);
    slider->interactable = false;
    ui->PointerDown(0, {120, 120});
    EXPECT_NEAR(slider->value(), 25, 1e-3f);
}

} // namespace
} // namespace ct
