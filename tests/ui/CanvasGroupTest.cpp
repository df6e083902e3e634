// Canvas groups: alpha multiplies down the tree, interactable and
// blocksRaycasts reach every control below.
#include "ui/UiFixture.h"

namespace ct {
namespace {

using test::UiFixture;

// Runs a layout first, so the returned alpha reflects the group settings made just before the
// call. A graphic found in no pass records a failure and returns -1, which matches no expected
// alpha.
float ItemAlpha(UISystem& ui, const Graphic* g) {
    ui.Layout();
    for (const auto& pass : ui.passes())
        for (const auto& item : pass.items)
            if (item.graphic == g) return item.alpha;
    ADD_FAILURE() << "graphic not laid out";
    return -1;
}

TEST_F(UiFixture, AlphaMultipliesThroughNestedGroups) {
    Open(200, 100);
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& outer = Box("Outer", canvas, {0, 0, 800, 600});
    GameObject& inner = Element("Inner", outer, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    GameObject& leaf = Element("Leaf", inner, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Image& red = Paint(leaf, {1, 0, 0, 1});
    CanvasGroup* g1 = outer.AddComponent<CanvasGroup>();
    CanvasGroup* g2 = inner.AddComponent<CanvasGroup>();
    g1->alpha = 0.5f;
    g2->alpha = 0.5f;

    // Each row sets every group property it depends on, so no row relies on the one before.
    struct Row {
        const char* what;
        float outerAlpha, innerAlpha;
        bool innerIgnoresParents, outerEnabled;
        float want;
    };
    // Nested alphas multiply: 0.5 * 0.5 = 0.25. Ignoring parents leaves 0.8 where the product
    // would be 0.4, and a disabled outer group leaves 0.4 instead of 0.2. An alpha of 2 counts as
    // 1, giving 0.5; unclamped it would give 1.
    const Row rows[] = {
        {"both halve", 0.5f, 0.5f, false, true, 0.25f},
        {"outer hidden by alpha 0", 0, 1, false, true, 0},
        {"inner ignores the outer", 0.5f, 0.8f, true, true, 0.8f},
        {"disabled group counts as absent", 0.5f, 0.4f, false, false, 0.4f},
        {"out of range alpha is clamped", 2, 0.5f, false, true, 0.5f},
    };
    for (const Row& r : rows) {
        g1->alpha = r.outerAlpha;
        g2->alpha = r.innerAlpha;
        g2->ignoreParentGroups = r.innerIgnoresParents;
        g1->SetEnabled(r.outerEnabled);
        // The alpha stored by layout and the one AlphaOf works out from the object must agree.
        EXPECT_NEAR(ItemAlpha(*ui, &red), r.want, 1e-6f) << r.what;
        EXPECT_NEAR(CanvasGroup::AlphaOf(leaf), r.want, 1e-6f) << r.what;
    }

    // On screen: full red at a quarter alpha over black is a quarter red.
    g1->SetEnabled(true);
    // The last row left the outer alpha at 2, so both are set again.
    g1->alpha = 0.5f;
    g2->alpha = 0.5f;
    g2->ignoreParentGroups = false;
    SDL_Surface* shot = Shoot();
    test::Px p = test::PixelAt(shot, 100, 50);
    // 255 * 0.25 is 63.75, hence 64 with a little room for rounding.
    EXPECT_NEAR(p.r, 64, 2);
    EXPECT_EQ(p.g, 0);
}

// Both buttons cover the same rectangle, and the later panel puts Over on top. The point (200,
// 150) is the centre of both.
TEST_F(UiFixture, GroupsSwitchOffInputForEverythingBelow) {
    Open(800, 600);
    GameObject& canvas = MakeCanvas("Canvas");
    Button& under = MakeButton("Under", canvas, {100, 100, 200, 100});
    GameObject& panel = Box("Panel", canvas, {0, 0, 800, 600});
    Button& over = MakeButton("Over", panel, {100, 100, 200, 100});
    CanvasGroup* group = panel.AddComponent<CanvasGroup>();
    const Vector2 at{200, 150};

    ui->PointerDown(0, at);
    ui->PointerUp(0, at);
    EXPECT_EQ(log, (std::vector<std::string>{"Over down", "Over up", "Over click"}));

    // Not interactable: the button still catches the tap but does nothing.
    log.clear();
    // The empty log also proves that Under did not receive the tap in Over's place.
    group->interactable = false;
    ui->PointerDown(0, at);
    ui->PointerUp(0, at);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(over.IsInteractable());
    over.UpdateVisuals();
    EXPECT_EQ(over.targetGraphic->tint(), over.disabledColor);

    // Not blocking: the tap falls through to what is below.
    log.clear();
    // The group is still not interactable here, yet Under responds: it is a sibling of the panel,
    // outside the group's reach.
    group->blocksRaycasts = false;
    ui->PointerDown(0, at);
    ui->PointerUp(0, at);
    EXPECT_EQ(log, (std::vector<std::string>{"Under down", "Under up", "Under click"}));
    EXPECT_TRUE(under.IsInteractable());
}

} // namespace
} // namespace ct
