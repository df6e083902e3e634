// Frames paced against an accumulated deadline, and the frame figures.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/core/Engine.h"
#include "support/TestEngine.h"

namespace ct {
namespace {

TEST(FramePacing, PacedFramesKeepTheirDeadlinesAcrossCalls) {
    auto engine = test::MakeBareEngine();
    engine->NewEmptyScene();
    engine->SetPacing(true);
    auto start = std::chrono::steady_clock::now();
    // One frame at a time, as the console runs them: the deadline carries over,
    // so 13 frames of 1/60 s span at least 12 periods.
    for (int i = 0; i < 13; ++i) engine->Advance(1, 1.f / 60.f);
    double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(spent, 12.0 / 60.0 - 1e-3);
    EXPECT_EQ(engine->time().FrameCount(), 13u);
}

TEST(FramePacing, UnpacedFramesFillTheirFigures) {
    auto engine = test::MakeBareEngine();
    engine->NewEmptyScene();
    engine->Advance(2);
    const FrameStats& f = engine->frameStats();
    EXPECT_GE(f.simulation, 0.0);
    EXPECT_TRUE(f.drawn);  // no renderer turned drawing off
    EXPECT_EQ(f.drawCalls, 0);
}

} // namespace
} // namespace ct
