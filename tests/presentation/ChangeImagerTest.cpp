// The flip-book: which frame shows when, the rest between cycles, stopping
// and restarting.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "presentation/ChangeImager.h"
#include "support/TestEngine.h"

namespace ct {
namespace {

// Plays a four-frame flip-book on an image and samples it by game time. The frame changes every
// second, the fourth change returns to frame 0, and a three-second rest follows before "next" is
// logged and the cycle repeats, which makes seven seconds in all. Samples are taken between
// changes, so a frame's length of drift does not matter. SetUp turns beginNow off before any frame
// runs, so a test decides itself when the cycle begins.
struct ChangeImagerTest : ::testing::Test {
    std::unique_ptr<Engine> engine = test::MakeBareEngine();
    std::vector<std::shared_ptr<Sprite>> frames;
    Image* image = nullptr;
    ChangeImager* imager = nullptr;

    void SetUp() override {
        Scene& scene = engine->NewEmptyScene();
        GameObject& o = scene.CreateObject("Portrait");
        image = o.AddComponent<Image>();
        imager = o.AddComponent<ChangeImager>();
        // Blank sprites are enough, because Shown() compares pointers, not pictures.
        for (int i = 0; i < 4; ++i) frames.push_back(std::make_shared<Sprite>());
        imager->sprites = frames;
        imager->sp = image;
        imager->beginNow = false;
        Log::BeginCapture();
    }
    void TearDown() override { Log::EndCapture(); }

    /// The frame number the image shows, or -1.
    int Shown() const {
        for (size_t i = 0; i < frames.size(); ++i)
            if (image->sprite == frames[i]) return int(i);
        return -1;
    }
    /// Runs until `seconds` of game time have passed since the scene began.
    void RunTo(float seconds) {
        while (engine->time().GameTime() < seconds) engine->Frame(1.f / 60.f);
    }
    // Counts since the capture began in SetUp, so the number adds up over all cycles of a test.
    int NextLines() const {
        int n = 0;
        for (const LogLine& l : Log::Captured())
            if (l.text == "next") ++n;
        return n;
    }
};

TEST_F(ChangeImagerTest, OneCycleEverySevenSecondsRestingOnTheFirstFrame) {
    imager->BeginRepeat();
    struct Moment {
        float at;
        int frame;
        int nextLines;
    };
    // Sampled half-way between the changes: 1, 2, 3 s the frames, 4 s the end of
    // the cycle, 7 s "next", 8 s the second cycle's first change.
    const Moment moments[] = {
        {0.5f, 0, 0}, {1.5f, 1, 0}, {2.5f, 2, 0}, {3.5f, 3, 0}, {4.5f, 0, 0}, {6.5f, 0, 0},
        {7.5f, 0, 1}, {8.5f, 1, 1}, {10.5f, 3, 1}, {11.5f, 0, 1}, {14.5f, 0, 2}, {15.5f, 1, 2},
    };
    EXPECT_EQ(Shown(), 0) << "BeginRepeat shows the current frame at once";
    for (const Moment& m : moments) {
        RunTo(m.at);
        EXPECT_EQ(Shown(), m.frame) << "at " << m.at << " s";
        EXPECT_EQ(NextLines(), m.nextLines) << "at " << m.at << " s";
    }
}

TEST_F(ChangeImagerTest, StartsByItselfOnStartWhenBeginNow) {
    // Still in time: no frame has run yet, so the start step sees the changed flag.
    imager->beginNow = true;
    RunTo(1.5f);
    EXPECT_EQ(Shown(), 1);
}

TEST_F(ChangeImagerTest, SingleCycleEndsDisabledOnTheFirstFrame) {
    imager->isRepeatMoreThanOnce = false;
    imager->BeginRepeat();
    RunTo(4.5f);
    EXPECT_EQ(Shown(), 0);
    EXPECT_FALSE(imager->enabled);
    EXPECT_FALSE(imager->IsInvoking());
    // Well past 7 s, where a repeating book would have logged "next".
    RunTo(12.5f);
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(NextLines(), 0);

    // Starting again after the end begins the next cycle from frame 0.
    imager->BeginRepeat();
    EXPECT_EQ(Shown(), 0);
    // Begun at 12.5 s, so the first change falls at 13.5 s.
    RunTo(13.6f);
    EXPECT_EQ(Shown(), 1);
}

TEST_F(ChangeImagerTest, StopRepeatHoldsTheFrameAndDropsAPendingRest) {
    imager->BeginRepeat();
    RunTo(2.5f);
    imager->StopRepeat();
    RunTo(9.5f);
    EXPECT_EQ(Shown(), 2);

    imager->BeginRepeat();
    RunTo(12.5f);  // frame 3 at 10.5, end of the cycle at 11.5: resting
    EXPECT_EQ(Shown(), 0);
    imager->StopRepeat();
    // The rest began at 11.5 s and would have ended at 14.5 s, so this runs far enough to see a
    // "next" that was not dropped.
    RunTo(20.5f);
    EXPECT_EQ(NextLines(), 0) << "the pending RepeatMore was dropped";
    EXPECT_EQ(Shown(), 0);
}

TEST_F(ChangeImagerTest, BeginningTwiceAdvancesTwicePerIntervalUntilTheCycleEnds) {
    imager->BeginRepeat();
    imager->BeginRepeat();
    RunTo(1.5f);
    // Two repeating calls run side by side, so both change the frame at 1 s: 0 to 1 to 2. At 2 s
    // the third change shows frame 3 and the fourth ends the cycle.
    EXPECT_EQ(Shown(), 2);
    RunTo(2.5f);
    EXPECT_EQ(Shown(), 0) << "the fourth change ends the cycle and cancels both";
    RunTo(5.5f);
    // The rest counts from the early end at 2 s, so "next" comes at 5 s.
    EXPECT_EQ(NextLines(), 1);
    RunTo(6.5f);
    EXPECT_EQ(Shown(), 1) << "one repeating call again after the rest";
    RunTo(7.5f);
    EXPECT_EQ(Shown(), 2);
}

TEST_F(ChangeImagerTest, PauseHoldsTheFrame) {
    imager->BeginRepeat();
    RunTo(1.5f);
    engine->time().SetTimeScale(0);
    // RunTo cannot be used here: game time stands still at scale 0, and its loop would not end.
    engine->Advance(300);
    EXPECT_EQ(Shown(), 1);
    engine->time().SetTimeScale(1);
    RunTo(2.5f);
    EXPECT_EQ(Shown(), 2);
}

TEST_F(ChangeImagerTest, NoSpritesIsReportedAndLeavesTheImageAlone) {
    // A sprite outside the list, so that any write to the image would be noticed.
    auto kept = std::make_shared<Sprite>();
    image->sprite = kept;
    imager->sprites.clear();
    imager->BeginRepeat();
    RunTo(3.5f);
    EXPECT_EQ(image->sprite, kept);
    EXPECT_FALSE(imager->IsInvoking());
    EXPECT_TRUE(Log::CapturedContains("no sprites"));
}

} // namespace
} // namespace ct
