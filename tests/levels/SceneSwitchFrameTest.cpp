// The frame that loads a scene draws and presents nothing, so that a scene switch
// is not one long frame; the next frame draws the new scene.
#include <gtest/gtest.h>

#include "GameRun.h"

namespace ct::test {
namespace {

TEST(SceneSwitchFrame, TheLoadFrameDrawsNothingAndTheNextDrawsTheNewScene) {
    GameRun game("en", "MainMenu");
    ASSERT_TRUE(game.Start());
    Engine& engine = game.engine();
    engine.SetDrawEveryFrame(true);  // as a windowed game draws
    engine.Advance(2);
    EXPECT_TRUE(engine.frameStats().drawn);
    EXPECT_GT(engine.frameStats().drawCalls, 0);

    engine.LoadScene("Level_0");
    engine.Advance(1);
    ASSERT_EQ(game.scene().name(), "Level_0");
    EXPECT_FALSE(engine.frameStats().drawn);
    const int loadFrameCalls = engine.frameStats().drawCalls;  // at most the frame's clear

    engine.Advance(1);
    EXPECT_TRUE(engine.frameStats().drawn);
    EXPECT_GT(engine.frameStats().drawCalls, loadFrameCalls + 1);
}

} // namespace
} // namespace ct::test
