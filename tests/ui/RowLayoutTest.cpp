// RowLayout: a row of badges closes up around the hidden ones.
#include "ui/UiFixture.h"

#include "platform/ui/RowLayout.h"

namespace ct {
namespace {

class Row : public test::UiFixture {};

TEST_F(Row, ShownChildrenLineUpLeftToRightWithTheSpacing) {
    Open(800, 600);
    GameObject& canvas = MakeCanvas("Canvas");
    // Row and children share an upper-left anchor and pivot, so a child's x is simply its distance
    // from the row's left edge.
    GameObject& row = Element("Row", canvas, {0, 1}, {0, 1}, {0, 1}, {20, -20}, {400, 60});
    auto* layout = row.AddComponent<RowLayout>();
    layout->spacing = 8;
    GameObject& a = Element("A", row, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {100, 60});
    GameObject& b = Element("B", row, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {50, 60});
    GameObject& c = Element("C", row, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {100, 60});
    auto x = [](GameObject& o) { return o.GetComponent<RectTransform>()->anchoredPosition.x; };

    layout->Arrange();
    EXPECT_FLOAT_EQ(x(a), 0);
    // A's width plus the spacing: 100 + 8 = 108. C then follows at 108 + 50 + 8 = 166.
    EXPECT_FLOAT_EQ(x(b), 108);
    EXPECT_FLOAT_EQ(x(c), 166);

    b.SetActive(false);
    layout->Arrange();
    EXPECT_FLOAT_EQ(x(c), 108) << "closes up over the hidden one";
    a.SetActive(false);
    layout->Arrange();
    EXPECT_FLOAT_EQ(x(c), 0);
    // Arrange passes over hidden children, so B still has the x of the first call and would
    // overlap nothing only after another Arrange.
    EXPECT_FLOAT_EQ(x(b), 108) << "a hidden child keeps its place";
}

} // namespace
} // namespace ct
