// The finish of a level: the character halts, the countdown stops, the next
// level opens, the results show; four seconds later the bonuses, the level
// record, the total score and the wallet; then the results buttons.
#include "FinishTestLevel.h"

#include "services/RequestGoogleReview.h"

namespace ct {
namespace {

using test::FinishTestLevel;

// Plays the end of a level from the arrival to the results buttons and checks what reaches the
// screen, the store, the log and the sound device. A test usually fills the store, calls Load,
// sets fields while no start hook has run yet, calls Begin, rewrites the run with RunSoFar,
// arrives and advances the clock past the payout. The order matters, because the level reads its
// saved values as it starts. Most tests with a table of rows call SetUp and TearDown for each row;
// the record test keeps one engine, since its runs build on one another.
class FinishTest : public FinishTestLevel {
protected:
    /// The character arrives, as the trigger reports it.
    void Arrive() { finish->OnTriggerEnter(*capsule); }

    /// Sets up a run that has used `used` seconds, has `left` seconds left and
    /// ends (after the time bonus of `left`) with `finalScore`.
    void RunSoFar(int used, int left, int finalScore) {
        // The time used comes out as startTime minus timeToEnd, so both are set: RunSoFar(75, 45,
        // 1200) gives 120 and 45, and the results show 75 s as "1:15". Call this after Begin,
        // whose settling second lets the countdown run on.
        gm->startTime = used + left;
        gm->timeToEnd = left;
        // The seconds left are taken off here because the payout adds them back: 1200 - 45 = 1155
        // is the score on arrival, 1200 the score after the bonus. With the doubler on, the total
        // ends above finalScore.
        gm->totalScore = finalScore - left;
    }

    /// A whole finish: load, play `used` s of `used + left`, arrive, pay out.
    void FinishOnce(int used, int left, int finalScore) {
        Load();
        Begin();
        RunSoFar(used, left, finalScore);
        Arrive();
        // Just past the payout at four seconds, but too early for the results buttons to have
        // faded in.
        Run(4.1f);
    }
};

// ---- Arriving ----

TEST_F(FinishTest, TheCharacterRunningInEndsTheLevel) {
    Load();
    Begin();
    pm->horizontalMoove = 7;
    anim->SetFloat("speed", 7);
    int left = gm->timeToEnd;
    // Puts the character inside the trigger and lets the physics step report it; Arrive calls the
    // handler directly and skips this path.
    hero->transform().SetPosition({10, 0.02f, 0});
    Run(0.1f);

    EXPECT_FALSE(finish->GetComponent<BoxCollider2D>()->enabled) << "the finish fires once";
    EXPECT_FALSE(pm->enabled);
    EXPECT_NEAR(body->velocity().x, 0, 1e-4f);
    EXPECT_FLOAT_EQ(anim->GetFloat("speed"), 0);
    EXPECT_EQ(Plays("finish"), 1);
    EXPECT_TRUE(scene->Find("Canvas/Results")->activeSelf());
    float stoppedAt = hero->transform().position().x;
    // Together with the 0.1 s above this stays short of the payout at four seconds, so the
    // comparison sees the stopped countdown and no bonus yet.
    Run(3.f);
    EXPECT_EQ(gm->timeToEnd, left) << "the countdown stopped";
    EXPECT_NEAR(hero->transform().position().x, stoppedAt, 1e-3f) << "and so did the character";
    EXPECT_GT(Alpha("Canvas/Results"), 0.9f) << "the results faded in";
    EXPECT_EQ(Place("Canvas/TopBar"), (Vector2{0, 12}));
    EXPECT_EQ(Place("Canvas/BottomBar"), (Vector2{0, -12}));

    // Out and in again: nothing more happens.
    hero->transform().SetPosition({0, 0.02f, 0});
    Run(0.1f);
    hero->transform().SetPosition({10, 0.02f, 0});
    Run(0.1f);
    // The sound count is the stricter of these two checks: a second arrival would find OpenLevel
    // already at 1 and log no save, but it would play the sound again.
    EXPECT_EQ(Plays("finish"), 1);
    EXPECT_EQ(LogCount("Save: 1"), 1);
}

TEST_F(FinishTest, OnlyTheCharacterSetsItOffAndNotAfterEndLevel) {
    Load();
    Begin();
    // The crate has a body and a collider and sits in the trigger, so the overlap is real and the
    // finish has to turn it down for not being the character.
    GameObject& crate = scene->CreateObject("Crate");
    crate.transform().SetPosition({10, 0.6f, 0});
    crate.AddComponent<Rigidbody2D>();
    crate.AddComponent<BoxCollider2D>()->size = {0.5f, 0.5f};
    Run(0.2f);
    EXPECT_TRUE(finish->GetComponent<BoxCollider2D>()->enabled);
    EXPECT_FALSE(scene->Find("Canvas/Results")->activeSelf());

    // Now the right collider arrives, but with the level already marked as ended: the character
    // keeps control, nothing is stored and no sound plays.
    finish->endLevel = true;
    Arrive();
    EXPECT_TRUE(pm->enabled);
    EXPECT_FALSE(store->Has("OpenLevel"));
    EXPECT_EQ(Plays("finish"), 0);
}

TEST_F(FinishTest, TheResultsShowThisRunAndTheLevelsBest) {
    struct Row {
        const char* record;  // null: no record yet
        const char* wantBestTime;
        const char* wantBestScore;
    };
    // A stored record is shown as it stands, even where this run beats it: 75 s and 1155 are
    // better than "80;700", yet the arrival shows 1:20 and 700. The record is merged only at the
    // payout. Seconds are not padded, so 65 s reads "1:5".
    const Row rows[] = {
        {nullptr, "1:15", "1155"},  // the first finish shows this run, before the bonus
        {"65;2000", "1:5", "2000"},
        {"80;700", "1:20", "700"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.record ? r.record : "(no record)");
        // Builds a new engine for the row and destroys the old one, so gm, finish and the other
        // level pointers are stale until Load picks them again.
        SetUp();
        if (r.record) store->WriteText("levelInfo0", r.record);
        store->WriteInt("dimond", 30);
        Load();
        Begin();
        // Collected diamonds join the stored wallet in the manager's count: 30 + 4 = 34 in the
        // results below.
        gm->AddDimond(4);
        RunSoFar(75, 45, 1200);
        Arrive();
        EXPECT_EQ(Label("Canvas/Results/Score").text, "1155");
        EXPECT_EQ(Label("Canvas/Results/Time").text, "1:15");
        EXPECT_EQ(Label("Canvas/Results/Dimonds").text, "34");
        EXPECT_EQ(Label("Canvas/Results/BestTime").text, r.wantBestTime);
        EXPECT_EQ(Label("Canvas/Results/BestScore").text, r.wantBestScore);
        EXPECT_EQ(finish->showTotalfirst, r.record == nullptr);
        TearDown();
    }
}

TEST_F(FinishTest, TheNextLevelOpensAtTheFinish) {
    struct Row {
        int stored;  // -1: absent
        int next;
        int want;
        bool logs;
    };
    // The stored level only ever rises: 5 with next 1 stays 5, and an equal value is neither
    // raised nor logged. It may jump, as 3 does to 5.
    const Row rows[] = {
        {-1, 1, 1, true}, {0, 1, 1, true}, {1, 1, 1, false}, {5, 1, 5, false}, {3, 5, 5, true}, {22, 24, 24, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "open " << r.stored << ", next " << r.next);
        SetUp();
        if (r.stored >= 0) store->WriteInt("OpenLevel", r.stored);
        Load();
        // Set between Load and Begin, so that the start hooks already see the row's number.
        finish->nextLevelNumber = r.next;
        Begin();
        EXPECT_EQ(finish->openLevel, r.stored < 0 ? 0 : r.stored) << "read on start";
        Arrive();
        EXPECT_EQ(store->ReadInt("OpenLevel"), r.want) << "at once, before any payout";
        EXPECT_EQ(LogCount("Save: " + std::to_string(r.next)), r.logs ? 1 : 0);
        // The line above counts only the exact text for this row's number; this one also rules out
        // a save of some other number.
        EXPECT_EQ(Log::CapturedContains("Save: "), r.logs);
        TearDown();
    }
}

// ---- The payout ----

TEST_F(FinishTest, FourSecondsLaterTheSecondsLeftBecomeScoreAndTheScoreDiamonds) {
    store->WriteInt("dimond", 30);
    Load();
    Begin();
    gm->AddDimond(4);
    RunSoFar(75, 45, 1200);
    Arrive();
    // Drops the finish sound, so that the clips read below belong to the payout alone.
    device->ClearRecentPlays();
    // 3.9 s and then 0.2 s straddle the payout at four seconds: the first stop must show the
    // untouched state, the second the whole payout.
    Run(3.9f);
    EXPECT_EQ(gm->totalScore, 1155);
    EXPECT_EQ(Played(), Clips{});
    EXPECT_EQ(store->ReadInt("dimond"), 30) << "the wallet is not stored yet";

    Run(0.2f);
    // The sums in order: 1155 + 45 s left = 1200, then 1200 / 50 = 24 diamonds, then 34 + 24 = 58
    // in the wallet. The diamonds come from the score after the time bonus, so the order counts.
    EXPECT_EQ(gm->totalScore, 1200);
    EXPECT_EQ(Label("Canvas/Results/ScoreBonus/Text").text, "+45");
    EXPECT_EQ(Label("Canvas/Results/Score").text, "1200");
    EXPECT_EQ(Label("Canvas/Results/DimondBonus/Text").text, "+24");
    EXPECT_EQ(gm->dimondAmount, 58);
    EXPECT_EQ(Label("Canvas/Results/Dimonds").text, "58");
    EXPECT_EQ(Label("Canvas/Dimonds").text, "58");
    EXPECT_EQ(store->ReadInt("dimond"), 58) << "the whole wallet with this level's diamonds and the bonus";
    EXPECT_EQ(Played(), (Clips{"fruit", "dimond"}));

    // The popups slide in and flash; the buttons fade in and stay.
    Run(0.3f);
    // Caught in the middle of the fades, where the popups are visible; by the end of the next run
    // they are gone again while the buttons remain.
    EXPECT_GT(Alpha("Canvas/Results/ScoreBonus"), 0.1f);
    EXPECT_GT(Alpha("Canvas/Results/DimondBonus"), 0.1f);
    EXPECT_GT(Alpha("Canvas/Results/Buttons"), 0.1f);
    Run(2.5f);
    EXPECT_EQ(Place("Canvas/Results/ScoreBonus"), (Vector2{0, 10}));
    EXPECT_EQ(Place("Canvas/Results/DimondBonus"), (Vector2{0, 5}));
    EXPECT_EQ(Alpha("Canvas/Results/ScoreBonus"), 0.f);
    EXPECT_EQ(Alpha("Canvas/Results/DimondBonus"), 0.f);
    EXPECT_GT(Alpha("Canvas/Results/Buttons"), 0.9f);
}

TEST_F(FinishTest, EveryFiftyPointsOfTheFinalScoreBecomeADiamond) {
    struct Row {
        int left, finalScore, wantBonus;
    };
    // The division rounds down, so 1249 gives 24 and 1250 gives 25. That second row also shows
    // which score is used: before its bonus of 45 it stands at 1205, which would give only 24.
    const Row rows[] = {{45, 1249, 24}, {45, 1250, 25}, {10, 49, 0}, {0, 50, 1}, {0, 0, 0}, {20, 120, 2}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "final score " << r.finalScore);
        SetUp();
        store->WriteInt("dimond", 7);
        Load();
        Begin();
        RunSoFar(30, r.left, r.finalScore);
        Arrive();
        device->ClearRecentPlays();
        Run(4.1f);
        EXPECT_EQ(gm->totalScore, r.finalScore);
        EXPECT_EQ(Label("Canvas/Results/DimondBonus/Text").text, "+" + std::to_string(r.wantBonus));
        EXPECT_EQ(store->ReadInt("dimond"), 7 + r.wantBonus);
        EXPECT_EQ(Plays("dimond"), 1) << "the diamond sound plays for a bonus of 0 too";
        TearDown();
    }
}

TEST_F(FinishTest, TheScoreDoublerDoublesTheTimeBonusButNotItsPopup) {
    Load();
    Begin();
    RunSoFar(75, 45, 1200);
    // The doubler acts when the bonus is added: 1155 + 2 * 45 = 1245, while the popup keeps the
    // plain 45. The diamonds follow the doubled total, 1245 / 50 = 24, and so does the record.
    gm->doubler = true;
    Arrive();
    Run(4.1f);
    EXPECT_EQ(Label("Canvas/Results/ScoreBonus/Text").text, "+45");
    EXPECT_EQ(gm->totalScore, 1245);
    EXPECT_EQ(Label("Canvas/Results/DimondBonus/Text").text, "+24");
    EXPECT_EQ(store->ReadText("levelInfo0"), "75;1245");
}

// ---- Records and the total score ----

TEST_F(FinishTest, TheRecordKeepsTheBestTimeAndScoreAndTheTotalGrowsByTheGain) {
    struct Finishing {
        int used, finalScore;
        const char* wantRecord;
        int wantTotal;
        const char* wantPopup;  // null: the total popup stays hidden
        const char* wantBestTime;
        const char* wantBestScore;
    };
    // Time and score are kept separately, so the record may mix two runs: 80 s with 1500 after
    // "75;1200" gives "75;1500". The total grows by the gain in best score, here 1500 - 1200 =
    // 300; a better time alone adds nothing. The rows share one store and must stay in this order.
    const Finishing runs[] = {
        {75, 1200, "75;1200", 1200, "+1200", "1:15", "1200"},  // the first finish
        {80, 1500, "75;1500", 1500, "+300", "1:15", "1500"},   // slower, higher
        {60, 1000, "60;1500", 1500, nullptr, "1:0", "1500"},   // faster, lower
        {90, 900, "60;1500", 1500, nullptr, "1:0", "1500"},    // neither: the same record again
    };
    store->WriteInt("totalScore", 0);
    for (const Finishing& r : runs) {
        SCOPED_TRACE(testing::Message() << r.used << " s, " << r.finalScore);
        Load();
        Begin();
        // A marker that the payout overwrites only when there is a gain; if it is still there
        // afterwards, the popup text was never touched.
        Label("Canvas/Results/TotalBonus/Text").text = "-";
        RunSoFar(r.used, 20, r.finalScore);
        Arrive();
        EXPECT_EQ(store->ReadInt("OpenLevel"), 1);
        Run(4.1f);
        EXPECT_EQ(store->ReadText("levelInfo0"), r.wantRecord);
        EXPECT_EQ(store->ReadInt("totalScore"), r.wantTotal);
        EXPECT_EQ(Label("Canvas/Results/TotalBonus/Text").text, r.wantPopup ? r.wantPopup : "-");
        EXPECT_EQ(Label("Canvas/Results/BestTime").text, r.wantBestTime);
        EXPECT_EQ(Label("Canvas/Results/BestScore").text, r.wantBestScore);
        Run(0.3f);
        EXPECT_EQ(Alpha("Canvas/Results/TotalBonus") > 0, r.wantPopup != nullptr);
    }
}

TEST_F(FinishTest, TheLogTellsTheRecordWritten) {
    // Only the log line carries the 45 seconds left; the record stored by such a run holds the
    // time used, "75;1200".
    FinishOnce(75, 45, 1200);
    EXPECT_EQ(LogCount("45;1200"), 1) << "the first finish logs the seconds left with the score";
    FinishOnce(80, 20, 1500);
    EXPECT_EQ(LogCount("75;1500"), 1) << "a later one the record";
}

TEST_F(FinishTest, EachLevelKeepsItsOwnRecord) {
    store->WriteText("levelInfo0", "50;3000");
    Load();
    // The record's key takes the number of the level being played, one less than the next: 8 leads
    // to "levelInfo7". That key is absent, so the run counts as a first finish and the total gains
    // the full 1200.
    finish->nextLevelNumber = 8;
    Begin();
    RunSoFar(75, 45, 1200);
    Arrive();
    Run(4.1f);
    EXPECT_EQ(store->ReadText("levelInfo7"), "75;1200");
    EXPECT_EQ(store->ReadText("levelInfo0"), "50;3000");
    EXPECT_EQ(store->ReadInt("totalScore"), 1200) << "absent counts as 0";
}

TEST_F(FinishTest, AnUnreadableRecordIsReportedAndLeftAlone) {
    // Each entry breaks the form "seconds;score" in its own way: no separator, one part only, an
    // empty half, a letter among the digits, a third part, a clock time for the seconds.
    for (const char* bad : {"garbage", "75", "75;", ";1200", "75;12x0", "75;1200;3", "1:15;1200"}) {
        SCOPED_TRACE(bad);
        SetUp();
        store->WriteText("levelInfo0", bad);
        store->WriteInt("totalScore", 5000);
        store->WriteInt("dimond", 10);
        Load();
        Begin();
        RunSoFar(75, 45, 1200);
        Arrive();
        EXPECT_TRUE(Log::CapturedContains("\"levelInfo0\"")) << "named in the log";
        // With no usable record the results fall back on this run, as at a first finish, but the
        // payout then writes neither record nor total.
        EXPECT_EQ(Label("Canvas/Results/BestTime").text, "1:15");
        EXPECT_EQ(Label("Canvas/Results/BestScore").text, "1155");
        Run(4.1f);
        EXPECT_EQ(store->ReadText("levelInfo0"), bad);
        EXPECT_EQ(store->ReadInt("totalScore"), 5000);
        EXPECT_EQ(store->ReadInt("dimond"), 34) << "the wallet is stored all the same";
        EXPECT_EQ(store->ReadInt("OpenLevel"), 1);
        EXPECT_GT(Alpha("Canvas/Results/Buttons"), 0.f) << "and the buttons still come";
        TearDown();
    }
}

TEST_F(FinishTest, LeavingThroughThePauseMenuBeforeThePayoutKeepsOnlyTheOpenLevel) {
    store->WriteInt("dimond", 10);
    Load();
    Begin();
    gm->AddDimond(5);
    RunSoFar(75, 45, 1200);
    Arrive();
    // Leaves between the arrival, which has already stored OpenLevel, and the payout, which would
    // store the rest.
    Run(1.f);
    buttons->MainMenu();
    Run(0.1f);
    EXPECT_EQ(engine->activeScene()->name(), "MainMenu");
    // Runs well past the moment the payout was due, to show that it does not follow into the menu;
    // the 5 diamonds collected are lost with it.
    Run(5.f);
    EXPECT_EQ(store->ReadInt("OpenLevel"), 1);
    EXPECT_FALSE(store->Has("levelInfo0"));
    EXPECT_FALSE(store->Has("totalScore"));
    EXPECT_EQ(store->ReadInt("dimond"), 10);
}

// ---- Buttons and the review ----

TEST_F(FinishTest, TheReviewIsAskedForWhenTheButtonsAppear) {
    Load();
    auto* review = scene->Find("GameManager")->AddComponent<RequestGoogleReview>();
    gm->RGR = review;
    Begin();
    RunSoFar(75, 45, 1200);
    Arrive();
    Run(3.9f);
    EXPECT_EQ(LogCount("request"), 0);
    EXPECT_EQ(Alpha("Canvas/Results/Buttons"), 0.f);
    Run(0.2f);
    EXPECT_EQ(LogCount("request"), 1);
    // TearDown does not clear this access point, and the component it refers to goes away with the
    // engine.
    RequestGoogleReview::RMG = nullptr;
}

TEST_F(FinishTest, TheResultsButtonsTakeNoTapsUntilTheyHaveFadedIn) {
    Load();
    Begin();
    Arrive();
    Button& next = *scene->Find("Canvas/Results/Buttons/Next")->GetComponent<Button>();
    // The stops add up to 1, 4.1 and 4.3 s after the arrival; a tap at any of them must give
    // neither sound nor exit overlay.
    for (float t : {1.f, 3.1f, 0.2f}) {  // before the payout, just after it, half faded in
        Run(t);
        SCOPED_TRACE(testing::Message() << "alpha " << Alpha("Canvas/Results/Buttons"));
        device->ClearRecentPlays();
        next.Click();
        EXPECT_TRUE(Played().empty());
        EXPECT_FALSE(exitOverlay->activeSelf());
    }
    Run(1.f);
    EXPECT_GT(Alpha("Canvas/Results/Buttons"), 0.95f);
    next.Click();
    EXPECT_EQ(Played(), (Clips{"button"}));
    EXPECT_TRUE(exitOverlay->activeSelf());
}

TEST_F(FinishTest, ThereIsNoPauseOnceTheFinishIsReached) {
    Load();
    Begin();
    Arrive();
    // Tries both ways into the pause, the toggle and the direct call; the time scale has to stay
    // at 1 after the two.
    buttons->TogglePause();
    buttons->Pause();
    EXPECT_EQ(engine->time().TimeScale(), 1.f);
    Run(5.f);
    EXPECT_GT(Alpha("Canvas/Results/Buttons"), 0.95f) << "the tally ran to its end";
}

TEST_F(FinishTest, TheResultsButtonsLoadTheNextLevelOrTheMenu) {
    struct Row {
        const char* button;
        int next;
        const char* wantScene;
        bool fails = false;
    };
    // The level played is next - 1, so Next loads the scene at build index next. The last row asks
    // for Level_2, which is in the build list but fails to load.
    const Row rows[] = {
        {"Next", 1, "Level_1"},
        {"Next", 23, "Level_23"},
        {"Next", 24, "Ending"},  // after the last level: build index 24
        {"Menu", 1, "MainMenu"},
        {"Menu", 24, "MainMenu"},
        {"Next", 2, "MainMenu", true},  // a level whose scene is missing: back to the menu
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.button << " after level " << r.next - 1);
        SetUp();
        // Replaces the settings SetUp wrote, and has to come before Load so that the level starts
        // with them.
        store->WriteText("mainsettings", "1,0,0");  // sound effects off: the button sound plays all the same
        Load();
        finish->nextLevelNumber = r.next;
        Begin();
        Arrive();
        Run(5.f);  // the payout, then the buttons' fade-in
        device->ClearRecentPlays();
        scene->Find(std::string("Canvas/Results/Buttons/") + r.button)->GetComponent<Button>()->Click();
        EXPECT_EQ(Played(), (Clips{"button"}));
        EXPECT_TRUE(exitOverlay->activeSelf());
        // The scene changes one second after the tap: still the old one at 0.9 s, the new one at
        // 1.1 s. From then on the fixture's scene pointer is out of date, so the engine is asked
        // for the active scene.
        Run(0.9f);
        EXPECT_EQ(engine->activeScene(), scene);
        Run(0.2f);
        EXPECT_EQ(engine->activeScene()->name(), r.wantScene);
        if (r.fails) {
            EXPECT_NE(engine->lastLoadError(), "");
            EXPECT_TRUE(Log::CapturedContains("back to \"MainMenu\"")) << "the failure is logged";
        } else {
            EXPECT_EQ(engine->lastLoadError(), "");
        }
        TearDown();
    }
}

} // namespace
} // namespace ct
