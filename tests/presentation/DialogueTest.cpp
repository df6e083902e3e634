// Dialogue: a zone's lines with their times and fades, the pause, a zone that
// speaks once, the follower's offset, and the phrase per language.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "presentation/DialogueBox.h"
#include "presentation/DialogueZone.h"
#include "presentation/DialogueZoneToPlayer.h"
#include "support/TestEngine.h"

namespace ct {
namespace {

// Runs a dialogue zone, its spawned speech box and a follower in a bare engine, calling the
// trigger hooks by hand and then advancing time in frames of 1/60 s. An entry by the character
// copies the box template under the zone, and a routine on the zone takes it through the lines at
// 3 s each, with 0.2 s fades at both ends. The checks sample alpha, text, box count and running
// routines at chosen times. Line time stops in a pause while fades go on, so the two clocks are
// tested apart. The follower tests reuse the same scene but count fixed steps instead of seconds.
constexpr float kFrame = 1.f / 60.f;

struct DialogueTest : ::testing::Test {
    std::unique_ptr<Engine> engine;
    Scene* scene = nullptr;
    DialogueZone* zone = nullptr;
    GameObject* hero = nullptr;
    Collider2D* heroCollider = nullptr;
    Collider2D* crate = nullptr;

    void SetUp() override {
        engine = test::MakeBareEngine();
        test::RegisterEverything(*engine);
        InstallPhysics(*engine);
        engine->project().AddTag("Player");
        scene = &engine->NewEmptyScene();

        // The speech box template: a group that starts invisible and a label.
        GameObject& box = scene->CreateObject("BoxTemplate");
        // Parked away from the zone, so the later check that the box sits at (5, 2) proves it was
        // placed there and did not keep the template's position.
        box.transform().SetPosition({-100, 0, 0});
        auto* group = box.AddComponent<CanvasGroup>();
        group->alpha = 0;
        auto* db = box.AddComponent<DialogueBox>();
        db->dialogueCanvasGroup = group;
        db->dialogueText = scene->CreateObject("Label", &box.transform()).AddComponent<Text>();

        GameObject& z = scene->CreateObject("Zone");
        z.transform().SetPosition({5, 2, 0});
        zone = z.AddComponent<DialogueZone>();
        zone->dialoguePrefarb = Template(&box);
        zone->Dialogue = {Line("first"), Line("second")};

        hero = &scene->CreateObject("Hero");
        hero->SetTag("Player");
        hero->transform().SetPosition({50, 50, 0});
        heroCollider = hero->AddComponent<BoxCollider2D>();
        GameObject& c = scene->CreateObject("Crate");
        c.transform().SetPosition({-50, 50, 0});
        crate = c.AddComponent<BoxCollider2D>();
        engine->Frame(kFrame);
    }

    static DialogueElement Line(const char* text) {
        DialogueElement e;
        e.DialogueLine = text;
        return e;
    }

    // Successive calls add up, so the times noted in the tests are running totals since the entry,
    // not the length of one call.
    void Advance(float seconds) { engine->AdvanceSeconds(seconds, kFrame); }

    DialogueBox* Box() const { return zone->DB.get(); }
    // Alpha() and Shown() dereference Box() unchecked, so call them only while a box is up.
    // Alpha() also needs the canvas group, which is why the test without one reads only the text.
    float Alpha() const { return Box()->dialogueCanvasGroup->alpha; }
    std::string Shown() const { return Box()->dialogueText->text; }
    // The cast comes before the subtraction so that a count of zero would give -1 rather than wrap
    // around as an unsigned size.
    int Boxes() const { return int(scene->FindComponents<DialogueBox>().size()) - 1; }  // less the template
};

TEST_F(DialogueTest, EachLineFadesInStaysFadesOutAndGivesWayToTheNext) {
    zone->OnTriggerEnter(*heroCollider);
    ASSERT_NE(Box(), nullptr);
    EXPECT_TRUE(zone->isAcitveDialogue);
    EXPECT_EQ(&zone->gO->transform().parent()->gameObject(), &zone->gameObject()) << "the box is the zone's child";
    EXPECT_EQ(zone->gO->transform().position(), (Vector3{5, 2, 0}));
    EXPECT_EQ(Shown(), "first");
    EXPECT_EQ(Alpha(), 0.f) << "the first frame of a fade still shows the old alpha";

    // A 0.2 s smooth step: half way at half time, slow at both ends.
    Advance(0.05f);
    const float quarter = Alpha();
    Advance(0.05f);
    EXPECT_NEAR(Alpha(), 0.5f, 0.03f);
    // A smooth step, 3t² - 2t³, gives about 0.16 at a quarter of the fade, where a straight ramp
    // would give 0.25; this is the check that tells the two apart.
    EXPECT_LT(quarter, 0.25f);
    Advance(0.15f);
    EXPECT_EQ(Alpha(), 1.f);

    // Shown until 2.8 s, gone at 3 s, when the next line takes the box.
    Advance(2.5f);  // 2.75 s
    EXPECT_EQ(Alpha(), 1.f);
    EXPECT_EQ(Shown(), "first");
    Advance(0.15f);  // 2.9 s: half way out
    // The tolerance is wide because a frame is 1/12 of the fade and the curve is steepest here:
    // one frame more or less shifts alpha by about 0.125.
    EXPECT_NEAR(Alpha(), 0.5f, 0.2f);
    Advance(0.08f);  // 2.98 s
    EXPECT_LT(Alpha(), 0.1f);
    EXPECT_EQ(Shown(), "first");
    Advance(0.05f);  // 3.03 s
    EXPECT_EQ(Shown(), "second");
    EXPECT_LT(Alpha(), 0.4f) << "the new line fades in from nothing";

    // Two lines of 3 s: the box is gone 6 s after the entry, the zone back home.
    Advance(2.9f);  // 5.93 s
    EXPECT_EQ(Boxes(), 1);
    Advance(0.1f);
    EXPECT_EQ(Boxes(), 0);
    EXPECT_EQ(zone->gO.get(), nullptr);
    // Also proves that no fade routine outlives the box it was fading.
    EXPECT_EQ(engine->scheduler().RunningRoutines(), 0u);
}

TEST_F(DialogueTest, PauseLetsTheFadeFinishButHoldsTheLine) {
    zone->OnTriggerEnter(*heroCollider);
    Advance(0.05f);
    engine->time().SetTimeScale(0);
    // Ten seconds would be enough for both lines if the line timer ran on real time.
    Advance(10);
    EXPECT_EQ(Alpha(), 1.f) << "fades count real time";
    EXPECT_EQ(Shown(), "first");
    engine->time().SetTimeScale(1);
    // Game time is now 0.05 + 2.9 = 2.95 s, just short of the change at 3 s; the next 0.1 s
    // crosses it.
    Advance(2.9f);
    EXPECT_EQ(Shown(), "first");
    Advance(0.1f);
    EXPECT_EQ(Shown(), "second");
}

// One row per way a zone can end: put back at its start and silent from then on, or removed from
// the scene.
struct Ending {
    bool activeMoreThanOnce;
    bool zoneStays;
};

class DialogueEndingTest : public DialogueTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(DialogueEndingTest, AZoneSpeaksOnceWhateverItDoesAfterwards) {
    zone->activeMoreThanOnce = GetParam().activeMoreThanOnce;
    zone->OnStart();
    zone->OnTriggerEnter(*heroCollider);
    // Moved after OnStart, so that finding it at (5, 2, 0) later can only mean it was put back.
    zone->transform().SetPosition({9, 9, 0});  // carried off meanwhile
    zone->OnTriggerEnter(*heroCollider);
    EXPECT_EQ(Boxes(), 1) << "a second entry while speaking adds nothing";
    Advance(6.1f);
    EXPECT_EQ(Boxes(), 0);
    if (GetParam().zoneStays) {
        ASSERT_NE(scene->Find("Zone"), nullptr);
        EXPECT_EQ(zone->transform().position(), (Vector3{5, 2, 0})) << "back where it started";
        zone->OnTriggerEnter(*heroCollider);
        engine->Frame(kFrame);
        EXPECT_EQ(Boxes(), 0) << "never speaks again";
        EXPECT_EQ(zone->gO.get(), nullptr);
    } else {
        // Looked up by name because the raw `zone` pointer must not be used once its object may be
        // gone.
        EXPECT_EQ(scene->Find("Zone"), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Endings, DialogueEndingTest,
                         ::testing::Values(Ending{true, true}, Ending{false, false}),
                         [](const auto& info) { return info.param.activeMoreThanOnce ? "GoesBack" : "Goes"; });

TEST_F(DialogueTest, OnlyTheCharacterSetsItOff) {
    zone->OnTriggerEnter(*crate);
    EXPECT_FALSE(zone->isAcitveDialogue);
    EXPECT_EQ(Boxes(), 0);
}

TEST_F(DialogueTest, NoLinesSpawnsTheBoxAndRemovesItAtOnce) {
    zone->Dialogue.clear();
    zone->OnTriggerEnter(*heroCollider);
    engine->Frame(kFrame);
    EXPECT_EQ(Boxes(), 0);
    // The flag stays set after the box has gone, so it does not tell whether a line is showing.
    EXPECT_TRUE(zone->isAcitveDialogue);
}

TEST_F(DialogueTest, ABoxWithoutGroupShowsItsTextUnfaded) {
    // Changed on the template before the entry, since the box is copied from it at that moment.
    scene->Find("BoxTemplate")->GetComponent<DialogueBox>()->dialogueCanvasGroup = nullptr;
    zone->OnTriggerEnter(*heroCollider);
    EXPECT_EQ(Shown(), "first");
    EXPECT_EQ(engine->scheduler().RunningRoutines(), 1u) << "only the zone's line routine";
    // 2.9 s lies inside the fade-out window of 2.8 to 3 s, where a running fade would make the
    // count 2.
    Advance(2.9f);
    EXPECT_EQ(engine->scheduler().RunningRoutines(), 1u) << "the fade-out ended at once";
}

TEST_F(DialogueTest, ThreeLinesTakeNineSeconds) {
    zone->Dialogue.push_back(Line("third"));
    zone->OnTriggerEnter(*heroCollider);
    Advance(8.95f);
    EXPECT_EQ(Shown(), "third");
    Advance(0.1f);
    EXPECT_EQ(Boxes(), 0);
}

TEST(DialogueElementTest, ThePhraseOfTheLanguageOrTheLineAsWritten) {
    DialogueElement e;
    e.DialogueLine = "Hello";
    // The index is the language number. Slot 2 is left empty on purpose, and 7 and -1 below lie
    // past either end of the list; all three must fall back to DialogueLine.
    e.localizeFrazes = {"Hello!", "Привет!", "", "Hallo!"};
    EXPECT_EQ(e.LineFor(0), "Hello!");
    EXPECT_EQ(e.LineFor(1), "Привет!");
    EXPECT_EQ(e.LineFor(2), "Hello") << "an empty slot falls back";
    EXPECT_EQ(e.LineFor(3), "Hallo!");
    EXPECT_EQ(e.LineFor(7), "Hello");
    EXPECT_EQ(e.LineFor(-1), "Hello");
}

// ---- The follower ----

struct FollowerTest : DialogueTest {
    DialogueZoneToPlayer* follower = nullptr;
    void SetUp() override {
        DialogueTest::SetUp();
        // Zone and follower share one GameObject, so moving the follower moves the zone and the
        // box under it.
        follower = zone->gameObject().AddComponent<DialogueZoneToPlayer>();
        follower->distance = {1, 2.5f};
        hero->transform().SetPosition({0, 0, 0});
    }
    // Frames as long as the fixed step, so that n frames give n follower moves and distances can
    // be counted in steps.
    void Steps(int n) { engine->Advance(n, Time::kFixedDeltaTime); }
    Vector2 Offset() const { return (zone->transform().position() - hero->transform().position()).xy(); }
};

TEST_F(FollowerTest, StandsStillUntilTheCharacterComesThenKeepsItsOffset) {
    Steps(50);
    EXPECT_EQ(zone->transform().position(), (Vector3{5, 2, 0}));
    follower->OnTriggerEnter(*crate);
    Steps(50);
    EXPECT_FALSE(follower->trig);

    follower->OnTriggerEnter(*heroCollider);
    ASSERT_TRUE(follower->trig);
    // 4.03 units to go at 2 a step: three steps, the last one short.
    Vector3 before = zone->transform().position();
    Steps(1);
    EXPECT_NEAR(Vector3::Distance(before, zone->transform().position()), 2.f, 1e-4f);
    Steps(5);
    EXPECT_EQ(Offset(), (Vector2{1, 2.5f}));

    // The character runs at 1 unit a step; the follower keeps up exactly.
    for (int i = 0; i < 30; ++i) {
        // The character moves before the step, so the follower sees the new place in that same
        // step; at 2 units a step it closes the 1 unit gap completely.
        hero->transform().Translate({1, 0, 0});
        Steps(1);
        EXPECT_NEAR(Offset().x, 1, 1e-3f);
        EXPECT_NEAR(Offset().y, 2.5f, 1e-3f);
    }
    EXPECT_EQ(zone->transform().position().z, 0.f);
}

TEST_F(FollowerTest, AFastCharacterIsCaughtUpWithAtTheFollowersSpeed) {
    follower->speed = 0.5f;
    follower->OnTriggerEnter(*heroCollider);
    // The 4.03 units take nine steps at 0.5; the rest only hold the offset.
    Steps(50);  // home in on the offset
    hero->transform().Translate({10, 0, 0});
    Steps(1);
    // The jump turns the x offset from 1 into -9, and one step brings it to -8.5. The remaining
    // 8.5 units take 17 steps, within the 20 that follow.
    EXPECT_NEAR(Offset().x, -8.5f, 1e-3f) << "one step of 0.5";
    Steps(20);
    EXPECT_EQ(Offset(), (Vector2{1, 2.5f}));
}

TEST_F(FollowerTest, PullsTheZoneAwayAgainAfterItWasPutBack) {
    zone->OnStart();
    zone->OnTriggerEnter(*heroCollider);
    // In this test both hooks are called by hand, as each component reacts to the entry on its
    // own.
    follower->OnTriggerEnter(*heroCollider);
    hero->transform().SetPosition({30, 0, 0});
    // 305 steps of 0.02 s are 6.1 s, just past the end of the two lines, when the zone is put back
    // at its start. From there it is about 26 units to the offset, 14 steps at 2 a step, so 20
    // more are enough.
    Steps(305);
    EXPECT_EQ(Boxes(), 0);
    Steps(20);
    EXPECT_EQ(Offset(), (Vector2{1, 2.5f})) << "put back at its start, then brought back to the character";
}

} // namespace
} // namespace ct
