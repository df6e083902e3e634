// The slide: a fixed number of steps of at most `speed`, whether or not the
// target is reached.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"
#include "presentation/ChangeRectTransform.h"
#include "support/TestEngine.h"

namespace ct {
namespace {

struct ChangeRectTransformTest : ::testing::Test {
    std::unique_ptr<Engine> engine = test::MakeBareEngine();
    RectTransform* rect = nullptr;
    ChangeRectTransform* slider = nullptr;

    void SetUp() override {
        Scene& scene = engine->NewEmptyScene();
        GameObject& bar = scene.CreateObject("TopBar");
        rect = bar.AddComponent<RectTransform>();
        slider = scene.CreateObject("Mover").AddComponent<ChangeRectTransform>();
        slider->mooveObject = rect;
    }

    /// Frames until the slide routine ends (one step each), counting the first step.
    int RunToEnd() {
        int steps = 1;
        while (engine->scheduler().RunningRoutines() > 0 && steps < 1000) {
            engine->Frame(1.f / 60.f);
            ++steps;
        }
        return steps - 1;
    }
};

TEST_F(ChangeRectTransformTest, FiftyOneStepsOfPointFourAtMost) {
    struct Row {
        Vector2 from, to;
        Vector2 want;
    };
    const Row rows[] = {
        {{0, 0}, {30, 0}, {20.4f, 0}},        // too far: stops 20.4 along
        {{0, 0}, {0, -10}, {0, -10}},         // reached and then held
        {{5, 5}, {5, 5}, {5, 5}},             // already there
        {{0, 0}, {0.3f, 0.4f}, {0.3f, 0.4f}}, // closer than one step: jumps there
        {{10, 20}, {-2, 4}, {-2, 4}},         // 20 away on a slant: reached
        {{10, 20}, {-14, -12}, {-2.24f, 3.68f}},  // 40 away on a slant: 20.4 along
        {{0, 0}, {-30, 40}, {-12.24f, 16.32f}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "from (" << r.from.x << ", " << r.from.y << ") to (" << r.to.x << ", "
                                        << r.to.y << ")");
        rect->anchoredPosition = r.from;
        slider->StartRoutine(slider->RectMoove(r.to));
        EXPECT_EQ(RunToEnd(), 51);
        EXPECT_NEAR(rect->anchoredPosition.x, r.want.x, 1e-3f);
        EXPECT_NEAR(rect->anchoredPosition.y, r.want.y, 1e-3f);
    }
}

TEST_F(ChangeRectTransformTest, FirstStepMovesAtOnceAndEachFrameOneMore) {
    slider->OnRectChange({10, 0});
    EXPECT_NEAR(rect->anchoredPosition.x, 0.4f, 1e-5f);
    engine->Advance(3);
    EXPECT_NEAR(rect->anchoredPosition.x, 1.6f, 1e-5f);
}

TEST_F(ChangeRectTransformTest, TwoSlidesAtOnceBothStepTheRectangle) {
    slider->StartRoutine(slider->RectMoove({100, 0}));
    slider->StartRoutine(slider->RectMoove({-100, 0}));
    RunToEnd();
    EXPECT_NEAR(rect->anchoredPosition.x, 0, 1e-3f) << "the second slide does not stop the first";
}

TEST_F(ChangeRectTransformTest, PauseHoldsTheSlide) {
    slider->OnRectChange({30, 0});
    engine->Advance(9);
    float held = rect->anchoredPosition.x;
    engine->time().SetTimeScale(0);
    engine->Advance(100);
    EXPECT_EQ(rect->anchoredPosition.x, held);
    engine->time().SetTimeScale(1);
    RunToEnd();
    EXPECT_NEAR(rect->anchoredPosition.x, 20.4f, 1e-3f);
}

} // namespace
} // namespace ct
