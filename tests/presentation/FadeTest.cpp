// The canvas-group faders: the trigger zone's fade and the diamond counter's
// flash, step by step. Each step waits 0.01 s, so at 60 frames a second every
// frame sets exactly one alpha value and a per-frame trace is the list of
// values the routine wrote.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/CanvasGroup.h"
#include "presentation/ChangeAlphaCanvasGroup.h"
#include "presentation/ChangeAlphaDimond.h"
#include "support/TestEngine.h"

namespace ct {
namespace {

// Drives the two canvas-group faders against one shared CanvasGroup and compares the alpha values
// they write, frame by frame. A test starts a fade through a public method or trigger hook, which
// writes the first value at once, and then runs frames until the scheduler has no routine left.
// Both faders use the same group, so a test runs one of them at a time. The last test replaces the
// direct hook calls with a body falling through a real trigger box.
struct FadeTest : ::testing::Test {
    std::unique_ptr<Engine> engine = test::MakeBareEngine();
    Scene* scene = nullptr;
    CanvasGroup* group = nullptr;
    GameObject* panel = nullptr;
    ChangeAlphaDimond* dimond = nullptr;
    ChangeAlphaCanvasGroup* zone = nullptr;
    Collider2D* player = nullptr;
    Collider2D* stranger = nullptr;

    void SetUp() override {
        // Built anew here although the member already has an engine, because the table test calls
        // SetUp again for each row and needs a scene without leftovers from the row before. The
        // raw pointers below are all reassigned for the same reason.
        engine = test::MakeBareEngine();
        InstallPhysics(*engine);
        engine->project().AddTag("Player");
        scene = &engine->NewEmptyScene();
        panel = &scene->CreateObject("Panel");
        group = panel->AddComponent<CanvasGroup>();
        // None of the fades starts at 0.7, so finding it later proves that no fade has touched the
        // group.
        group->alpha = 0.7f;
        dimond = scene->CreateObject("Counter").AddComponent<ChangeAlphaDimond>();
        dimond->dimondCG = group;
        zone = scene->CreateObject("Zone").AddComponent<ChangeAlphaCanvasGroup>();
        zone->CG = group;
        zone->canvas = panel;

        // Colliders for calling the zone's hooks directly, far from everything.
        GameObject& hero = scene->CreateObject("Hero");
        hero.SetTag("Player");
        hero.transform().SetPosition({50, 50, 0});
        player = hero.AddComponent<BoxCollider2D>();
        GameObject& crate = scene->CreateObject("Crate");
        crate.transform().SetPosition({-50, 50, 0});
        stranger = crate.AddComponent<BoxCollider2D>();
    }

    /// The alpha now and after every frame until no routine runs any more.
    std::vector<float> Trace(int limit = 400) {
        // The starting call has already written the first step, so it is recorded before any frame
        // runs. With no routine running the trace comes back empty; check its size before reading
        // front().
        std::vector<float> values{group->alpha};
        // The limit keeps a routine that never ends from hanging the test; the longest trace here
        // has 107 values.
        for (int i = 0; i < limit && engine->scheduler().RunningRoutines() > 0; ++i) {
            engine->Frame(1.f / 60.f);
            values.push_back(group->alpha);
        }
        // The last frame only ran the loop test that ended the routine.
        values.pop_back();
        return values;
    }

    static int TrailingZeros(const std::vector<float>& v) {
        int n = 0;
        // Exact comparison with 0 is intended: a tiny rounding remainder counts as a step that is
        // still visible.
        for (auto it = v.rbegin(); it != v.rend() && *it == 0; ++it) ++n;
        return n;
    }
};

struct FadeCase {
    const char* what;
    // Takes the fixture as an argument because SetUp replaces the faders for each row, so they
    // must be looked up when the fade starts.
    void (*start)(FadeTest&);
    size_t steps;
    float first;
    /// A fade-in's cycleDelay, which it never reaches; unused for a fade-out.
    float top;
    int trailingZeros;
};

// Alpha changes by 0.02 a step. The zone's fade-in writes 0 to 0.48, 25 values, and stops before
// 0.5. The counter's gets one more than the 50 that 1 / 0.02 suggests, because the rounded sum is
// still just under 1 at the 51st. Fade-outs end with five steps held at 0: 25 + 5 for the zone, 51
// + 5 for the counter.
const FadeCase kFades[] = {
    {"counter fades in and stays", [](FadeTest& t) { t.dimond->ShowDimond(true); }, 51, 0, 1, 0},
    {"counter fades out", [](FadeTest& t) { t.dimond->OffDimond(); }, 56, 1, 0, 5},
    {"zone fades in", [](FadeTest& t) { t.zone->OnTriggerEnter(*t.player); }, 25, 0, 0.5f, 0},
    {"zone fades out", [](FadeTest& t) { t.zone->OnTriggerExit(*t.player); }, 30, 0.5f, 0, 5},
};

TEST_F(FadeTest, StepCountsAndEndValuesWithTheDefaults) {
    for (const FadeCase& c : kFades) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.start(*this);
        std::vector<float> v = Trace();
        ASSERT_EQ(v.size(), c.steps);
        EXPECT_FLOAT_EQ(v.front(), c.first);
        EXPECT_EQ(TrailingZeros(v), c.trailingZeros);
        bool rising = c.first == 0;
        for (size_t i = 1; i < v.size(); ++i) {
            if (rising) {
                EXPECT_GT(v[i], v[i - 1]) << "step " << i;
            } else {
                // Equality is allowed only on the way down, for the zeros held at the end.
                EXPECT_LE(v[i], v[i - 1]) << "step " << i;
            }
        }
        if (rising) {
            // One step short of the top, never the top itself.
            EXPECT_LT(v.back(), c.top);
            // One step of 0.02 plus a little for rounding: the zone ends at 0.48 under a top of
            // 0.5.
            EXPECT_GT(v.back(), c.top - 0.021f);
        } else {
            // Index of the last value before the zeros, 56 - 5 - 1 = 50 for the counter. It may be
            // tiny but must not be negative.
            EXPECT_GT(v[v.size() - size_t(c.trailingZeros) - 1], 0.f);
        }
    }
}

TEST_F(FadeTest, FlashFadesInThenOutWithoutAGap) {
    dimond->ShowDimond(false);
    std::vector<float> v = Trace();
    ASSERT_EQ(v.size(), 51u + 56u);
    EXPECT_EQ(v[0], 0.f);
    EXPECT_LT(v[50], 1.f);
    EXPECT_GT(v[50], 0.999f);
    EXPECT_EQ(v[51], 1.f) << "the fade-out starts at the top in the frame the fade-in ends";
    EXPECT_EQ(TrailingZeros(v), 5);
    EXPECT_EQ(group->alpha, 0.f);
    EXPECT_TRUE(panel->activeSelf()) << "the counter's fade-out hides nothing";
}

TEST_F(FadeTest, ShowingAgainMidFadeRestartsFromZero) {
    dimond->ShowDimond(false);
    engine->Advance(20);
    EXPECT_NEAR(group->alpha, 0.4f, 1e-4f);
    dimond->ShowDimond(true);
    EXPECT_EQ(group->alpha, 0.f) << "the alpha jumps down";
    std::vector<float> v = Trace();
    // A flash that was still alive would add its own 56 fade-out steps.
    EXPECT_EQ(v.size(), 51u) << "only the new fade runs; the old flash is gone";
    engine->Advance(30);
    EXPECT_GT(group->alpha, 0.999f);
    EXPECT_LT(group->alpha, 1.f);
}

TEST_F(FadeTest, PauseHoldsTheFade) {
    dimond->ShowDimond(true);
    engine->Advance(10);
    float held = group->alpha;
    engine->time().SetTimeScale(0);
    // Far more frames than the fade needs, so any step counted in real time would show.
    engine->Advance(120);
    EXPECT_EQ(group->alpha, held);
    engine->time().SetTimeScale(1);
    engine->Advance(1);
    EXPECT_GT(group->alpha, held);
}

TEST_F(FadeTest, ZoneIgnoresAnyoneButThePlayer) {
    // Hidden before the entry and shown before the exit, so that a wrong reaction to either would
    // change the panel's state.
    panel->SetActive(false);
    zone->OnTriggerEnter(*stranger);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(engine->scheduler().RunningRoutines(), 0u);
    panel->SetActive(true);
    zone->OnTriggerExit(*stranger);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(group->alpha, 0.7f);
}

TEST_F(FadeTest, ZoneShowsOnEnterAndHidesOnlyWhenTheFadeOutEnds) {
    panel->SetActive(false);
    zone->OnTriggerEnter(*player);
    EXPECT_TRUE(panel->activeSelf());
    // Called only to run the fade-in to its end; the values are not needed.
    Trace();
    zone->OnTriggerExit(*player);
    // The exit call writes the first of 30 values and 29 frames write the others. The canvas is
    // hidden in the frame after that, when the loop ends.
    engine->Advance(29);
    EXPECT_TRUE(panel->activeSelf()) << "still fading";
    EXPECT_EQ(group->alpha, 0.f);
    engine->Advance(1);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(FadeTest, LeavingDuringTheFadeInJumpsToTheTopAndReenteringRestarts) {
    zone->OnTriggerEnter(*player);
    engine->Advance(5);
    EXPECT_NEAR(group->alpha, 0.1f, 1e-5f);
    zone->OnTriggerExit(*player);
    EXPECT_EQ(group->alpha, 0.5f) << "the fade-out starts at cycleDelay";
    engine->Advance(5);
    zone->OnTriggerEnter(*player);
    EXPECT_EQ(group->alpha, 0.f);
    // Longer than the 30 steps of a fade-out, so one that was still running would have hidden the
    // canvas by now.
    engine->Advance(60);
    EXPECT_TRUE(panel->activeSelf()) << "the stopped fade-out never hides the canvas";
    EXPECT_NEAR(group->alpha, 0.48f, 1e-5f);
}

TEST_F(FadeTest, APlayerFallingThroughTheZoneFadesItInAndOut) {
    // Real contacts: a static trigger box and a player body dropping through it.
    GameObject& zoneObject = zone->gameObject();
    zoneObject.transform().SetPosition({0, 0, 0});
    auto* box = zoneObject.AddComponent<BoxCollider2D>();
    box->isTrigger = true;
    box->size = {4, 1};
    GameObject& hero = scene->CreateObject("Faller");
    hero.SetTag("Player");
    hero.transform().SetPosition({0, 3, 0});
    hero.AddComponent<Rigidbody2D>();
    hero.AddComponent<BoxCollider2D>();
    panel->SetActive(false);

    bool shown = false;
    float topAlpha = 0;
    for (int i = 0; i < 180 && !shown; ++i) {
        engine->Frame(1.f / 60.f);
        shown = panel->activeSelf();
    }
    ASSERT_TRUE(shown) << "the player never entered the zone";
    for (int i = 0; i < 600 && panel->activeSelf(); ++i) {
        engine->Frame(1.f / 60.f);
        // Sampled only after the entry has reset alpha to 0; the initial 0.7 would break the 0.5
        // limit checked below.
        topAlpha = std::max(topAlpha, group->alpha);
    }
    EXPECT_FALSE(panel->activeSelf()) << "the player left and the fade-out ended; player at y "
                                      << hero.transform().position().y << ", alpha " << group->alpha;
    EXPECT_GT(topAlpha, 0.f);
    EXPECT_LE(topAlpha, 0.5f);
}

} // namespace
} // namespace ct
