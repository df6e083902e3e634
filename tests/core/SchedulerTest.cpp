// Delayed calls, routines and the physics step clock.
#include <gtest/gtest.h>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "support/TestEngine.h"

namespace ct {
namespace {

class Ticker : public Behaviour {
public:
    int calls = 0;
    int ticks = 0;
    int steps = 0;
    std::vector<float> tickTimes;
    void Call() { ++calls; }
    void OnPhysicsStep() override { ++steps; }

    // Ticks at once and then after each wait. With n = 3 the ticks fall at 0, 1 and 2 s, but the
    // routine ends only at 3 s, because the last tick is followed by a wait too.
    Routine CountDown(int n) {
        while (n > 0) {
            --n;
            ++ticks;
            tickTimes.push_back(engine().time().GameTime());
            co_await Seconds(1);
        }
    }
    // Never returns by itself; its waits follow real time, so a time scale of 0 does not hold it.
    Routine RealTime() {
        for (;;) {
            ++ticks;
            co_await SecondsUnscaled(0.5f);
        }
    }
    Routine EveryFrame() {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    }
    static void Reflect(TypeBuilder<Ticker>& t) { t.Field("calls", &Ticker::calls).Operation("Call", &Ticker::Call); }
};

// The scene owns the ticker. The pointer t is valid only until its object or component is
// destroyed and a frame has run.
struct SchedulerTest : ::testing::Test {
    std::unique_ptr<Engine> engine = test::MakeBareEngine();
    Ticker* t = nullptr;
    void SetUp() override {
        engine->types().Register<Ticker>("Ticker");
        Scene& s = engine->NewEmptyScene();
        t = s.CreateObject("ticker").AddComponent<Ticker>();
    }
};

TEST_F(SchedulerTest, AfterAnHourTheClockIsExactAndSecondsLastAsLong) {
    engine->AdvanceSeconds(3600.f);
    // Near 3600 neighbouring floats are about 0.00024 apart, so a clock summed in float would
    // gather rounding errors frame by frame.
    EXPECT_NEAR(engine->time().ScaledClock(), 3600.0, 1e-3) << "no drift over an hour of frames";
    uint64_t start = engine->time().FrameCount();
    t->StartRoutine(t->CountDown(3));
    std::vector<uint64_t> frames;
    // Already 1 here, since the first step ran inside StartRoutine. Only the two later ticks are
    // recorded, hence 60 and 120.
    int seen = t->ticks;
    while (t->ticks < 3) {
        engine->Frame(1.f / 60.f);
        if (t->ticks != seen) frames.push_back(engine->time().FrameCount() - start);
        seen = t->ticks;
    }
    // As in the first seconds of a run: one tick each 60 frames.
    EXPECT_EQ(frames, (std::vector<uint64_t>{60, 120}));
}

TEST_F(SchedulerTest, RoutineRunsFirstStepAtOnceThenOncePerSecond) {
    t->StartRoutine(t->CountDown(3));
    EXPECT_EQ(t->ticks, 1) << "the first step runs inside StartRoutine";
    // 0.95 s and then 1.05 s lie on either side of the one-second wait, with a margin of some
    // frames, so the test does not hang on the exact frame.
    engine->AdvanceSeconds(0.95f);
    EXPECT_EQ(t->ticks, 1);
    engine->AdvanceSeconds(0.1f);
    EXPECT_EQ(t->ticks, 2);
    engine->AdvanceSeconds(5.f);
    EXPECT_EQ(t->ticks, 3) << "the routine ends after its loop";
    EXPECT_EQ(engine->scheduler().RunningRoutines(), 0u);
}

TEST_F(SchedulerTest, StopAllRoutinesEndsThemAndARestartCountsAfresh) {
    t->StartRoutine(t->CountDown(10));
    engine->AdvanceSeconds(1.5f);
    EXPECT_EQ(t->ticks, 2);
    t->StopAllRoutines();
    engine->AdvanceSeconds(3.f);
    EXPECT_EQ(t->ticks, 2);
    t->StartRoutine(t->CountDown(10));
    // The new routine ticks at once, 2 + 1 = 3, and takes over nothing from the stopped one.
    EXPECT_EQ(t->ticks, 3);
}

TEST_F(SchedulerTest, TimeScaleZeroFreezesScaledWaitsCallsAndPhysicsButNotUnscaled) {
    t->StartRoutine(t->CountDown(10));
    t->Invoke(&Ticker::Call, 0.5f);
    engine->time().SetTimeScale(0);
    int stepsBefore = t->steps;
    // Three seconds of real time would be enough for both the wait and the call if they were not
    // frozen.
    engine->AdvanceSeconds(3.f);
    EXPECT_EQ(t->ticks, 1);
    EXPECT_EQ(t->calls, 0);
    EXPECT_EQ(t->steps, stepsBefore);

    Ticker* real = t->gameObject().AddComponent<Ticker>();
    real->StartRoutine(real->RealTime());
    engine->AdvanceSeconds(1.05f);
    // Ticks fall at 0, 0.5 and 1.0 s of real time, which makes 3 within 1.05 s.
    EXPECT_EQ(real->ticks, 3) << "unscaled waits go on during a pause";

    engine->time().SetTimeScale(1);
    // 0.6 s is past the call's 0.5 s delay but short of the routine's 1 s, so one fires and the
    // other does not.
    engine->AdvanceSeconds(0.6f);
    EXPECT_EQ(t->calls, 1);
    EXPECT_EQ(t->ticks, 1) << "0.6 s of game time since the pause: the second tick is still 0.4 s away";
}

TEST_F(SchedulerTest, InvokeByMemberByNameRepeatingAndCancel) {
    t->Invoke(&Ticker::Call, 1.f);
    t->Invoke("Call", 2.f);
    engine->AdvanceSeconds(1.05f);
    EXPECT_EQ(t->calls, 1);
    engine->AdvanceSeconds(1.f);
    EXPECT_EQ(t->calls, 2);

    t->InvokeRepeating("Call", 0.5f, 0.25f);
    // Ends just after the call at 1.0 s and well before the next at 1.25 s, so the total is 2 + 3
    // = 5.
    engine->AdvanceSeconds(1.01f);
    EXPECT_EQ(t->calls, 5);  // at 0.5, 0.75, 1.0
    EXPECT_TRUE(t->IsInvoking());
    t->CancelInvoke();
    EXPECT_FALSE(t->IsInvoking());
    engine->AdvanceSeconds(1.f);
    EXPECT_EQ(t->calls, 5);
}

TEST_F(SchedulerTest, UnknownOperationNameIsLoggedNotScheduled) {
    Log::BeginCapture();
    t->Invoke("NoSuchThing", 0.1f);
    // Checked before any frame runs: the name is looked up when Invoke is called, not when the
    // delay is over.
    EXPECT_TRUE(Log::CapturedContains("NoSuchThing"));
    EXPECT_FALSE(t->IsInvoking());
    Log::EndCapture();
}

TEST_F(SchedulerTest, CallsAndRoutinesOfADestroyedObjectAreDropped) {
    t->Invoke(&Ticker::Call, 0.5f);
    t->StartRoutine(t->EveryFrame());
    engine->Frame(1 / 60.f);
    int ticks = t->ticks;
    EXPECT_GT(ticks, 1);
    t->scene().Destroy(&t->gameObject());
    engine->Frame(1 / 60.f);  // freed at the end of this frame
    engine->AdvanceSeconds(1.f);
    // After the object is freed t must not be used, so the scheduler's own counts are checked
    // instead of the ticker's fields.
    EXPECT_EQ(engine->scheduler().PendingCalls(), 0u);
    EXPECT_EQ(engine->scheduler().RunningRoutines(), 0u);
}

TEST_F(SchedulerTest, HidingTheObjectEndsItsRoutinesButNotItsCalls) {
    t->StartRoutine(t->EveryFrame());
    t->Invoke(&Ticker::Call, 0.2f);
    t->gameObject().SetActive(false);
    // Read after hiding, so the routine's first step is already counted and any later tick would
    // show.
    int ticks = t->ticks;
    engine->AdvanceSeconds(0.5f);
    EXPECT_EQ(t->ticks, ticks);
    EXPECT_EQ(t->calls, 1);
}

TEST_F(SchedulerTest, NextFrameResumesOncePerFrame) {
    t->StartRoutine(t->EveryFrame());
    EXPECT_EQ(t->ticks, 1);
    engine->Advance(4);
    // One tick at the start and one for each of 4 frames.
    EXPECT_EQ(t->ticks, 5);
}

struct StepCase {
    float frameDt;
    int frames;
    float timeScale;
    int expectedSteps;
};

TEST_F(SchedulerTest, PhysicsStepsFollowScaledTimeAtFiftyPerSecond) {
    // At 50 steps per second, slow motion gives 1 s × 0.5 × 50 = 25. The stall of 0.25 s would
    // need 12 steps, so the limit of 5 is clearly visible even with the tolerance of 1.
    const StepCase cases[] = {
        {1 / 60.f, 60, 1.f, 50},   // 1 s at 60 fps
        {1 / 30.f, 30, 1.f, 50},   // 1 s at 30 fps
        {1 / 60.f, 60, 0.5f, 25},  // slow motion
        {1 / 60.f, 60, 0.f, 0},    // paused
        {0.25f, 1, 1.f, 5},        // a stall is capped at 5 steps
    };
    for (const StepCase& c : cases) {
        Ticker* fresh = t->gameObject().AddComponent<Ticker>();
        engine->time().SetTimeScale(c.timeScale);
        // A frame of zero length lets the component start without moving the clock.
        engine->Frame(0);  // starts the component
        fresh->steps = 0;
        engine->Advance(c.frames, c.frameDt);
        // One step either way is allowed, because frame ends and step ends need not line up.
        EXPECT_NEAR(fresh->steps, c.expectedSteps, 1) << "dt " << c.frameDt << " scale " << c.timeScale;
        t->scene().Destroy(fresh);
        // Lets the destroyed component be freed before the next row adds its own.
        engine->Frame(0);
    }
}

} // namespace
} // namespace ct
