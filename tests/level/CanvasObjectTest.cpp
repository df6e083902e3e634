// The level interface's access point: each level publishes its own canvas on
// creation, before the character takes its health bar on start.
#include "FinishTestLevel.h"

namespace ct {
namespace {

class CanvasObjectTest : public test::FinishTestLevel {};

TEST_F(CanvasObjectTest, EachLevelPublishesItsOwnCanvasBeforeAnyStart) {
    Load();
    CanvasObject* first = canvas;
    EXPECT_EQ(CanvasObject::CO, first);
    EXPECT_FALSE(health->started()) << "published before the start hooks run";
    Begin();

    // A reload (as after a death) replaces it with the new scene's instance.
    Load();
    ASSERT_NE(canvas, first);
    EXPECT_EQ(CanvasObject::CO, canvas);
    Begin();
    EXPECT_EQ(health->healthBar.get(), canvas->healthBar.get());
    health->TakeDamage(1);
    EXPECT_FLOAT_EQ(bar->value(), 2) << "the new level's bar shows the hit";
    health->TransitionOn();
    EXPECT_TRUE(exitOverlay->activeSelf());
}

TEST_F(CanvasObjectTest, WithoutABarTheCharacterStillCountsItsHitPoints) {
    Load();
    canvas->healthBar = nullptr;
    Begin();
    EXPECT_EQ(health->healthBar.get(), nullptr);
    health->TakeDamage(1);
    EXPECT_EQ(health->currentHealth, 2);
    EXPECT_FLOAT_EQ(bar->value(), 0) << "the unused bar is never filled";
}

} // namespace
} // namespace ct
