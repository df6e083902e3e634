// Score, wallet, time budget, record and total at the limits of an int: sums
// stop at the limit instead of wrapping to negative numbers, and a negative
// stored count is malformed.
#include "FinishTestLevel.h"

#include "platform/core/Saturating.h"

#include <climits>

namespace ct {
namespace {

using test::FinishTestLevel;

// Checks that counters stop at the int limits, first in the saturating helpers alone and then in
// the level's score, wallet and time and in what a finish stores. The level tests write stored
// values before Load, set the manager's counters after Begin, arrive at the finish and let 4.1 s
// pass before they read the store. Negative stored counts are read as 0, while a record with a
// negative field is kept as it is and blocks the payout to the total.
TEST(Saturating, SumsStopAtTheLimits) {
    struct Row {
        int a, b, sum, difference;
    };
    const Row rows[] = {
        {INT_MAX, 1, INT_MAX, INT_MAX - 1},
        {INT_MAX - 728, 2147483647, INT_MAX, -728},
        {INT_MIN, -1, INT_MIN, INT_MIN + 1},
        {INT_MIN, INT_MAX, -1, INT_MIN},
        {0, INT_MIN, INT_MIN, INT_MAX},
        {1200, 45, 1245, 1155},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.a) + " and " + std::to_string(r.b));
        EXPECT_EQ(SaturatingAdd(r.a, r.b), r.sum);
        EXPECT_EQ(SaturatingSub(r.a, r.b), r.difference);
    }
    // INT_MAX / 2 + 1 is 1073741824, and twice that is one more than an int can hold.
    EXPECT_EQ(SaturatingDouble(INT_MAX / 2 + 1), INT_MAX);
    EXPECT_EQ(SaturatingDouble(INT_MIN / 2 - 1), INT_MIN);
    EXPECT_EQ(SaturatingDouble(45), 90);
}

class CounterLimits : public FinishTestLevel {
protected:
    // Calls the finish's trigger directly with the character's collider, so no walk to it is
    // needed.
    void Arrive() { finish->OnTriggerEnter(*capsule); }
};

TEST_F(CounterLimits, TheLevelsCountersStopAtTheLimit) {
    Load();
    Begin();
    gm->totalScore = INT_MAX - 10;
    gm->AddScore(100);
    EXPECT_EQ(gm->totalScore, INT_MAX);
    EXPECT_EQ(Label("Canvas/Score").text, std::to_string(INT_MAX));
    gm->totalScore = 0;
    gm->doubler = true;
    // The amount fits into an int, but doubled it would be INT_MAX + 9.
    gm->AddScoreForEnemy(INT_MAX / 2 + 5);
    EXPECT_EQ(gm->totalScore, INT_MAX) << "the doubled amount saturates too";
    gm->doubler = false;

    gm->dimondAmount = INT_MAX - 1;
    gm->AddDimond(50);
    EXPECT_EQ(gm->dimondAmount, INT_MAX);

    gm->AddTime(INT_MAX);
    EXPECT_EQ(gm->startTime, INT_MAX);
    EXPECT_GT(gm->timeToEnd, 0);
}

TEST_F(CounterLimits, TheFinishStoresTotalsAtTheLimitNotBelowZero) {
    store->WriteInt("totalScore", INT_MAX - 728);
    store->WriteInt("dimond", INT_MAX - 3);
    Load();
    Begin();
    gm->startTime = 120;
    gm->timeToEnd = 45;
    // The 45 s left are added as a bonus, which brings the score exactly to INT_MAX. The time used
    // is 120 - 45 = 75, the first field of the record.
    gm->totalScore = INT_MAX - 45;
    Arrive();
    Run(4.1f);
    EXPECT_EQ(gm->totalScore, INT_MAX);
    EXPECT_EQ(store->ReadInt("totalScore"), INT_MAX);
    EXPECT_EQ(store->ReadInt("dimond"), INT_MAX);
    EXPECT_EQ(store->ReadText("levelInfo0"), "75;" + std::to_string(INT_MAX));

    // A later, better run at the limit: the gain saturates, the total stays put.
    SetUp();
    // A recorded score of 0 makes the coming run the better one, so the record gets rewritten.
    store->WriteText("levelInfo0", "75;0");
    store->WriteInt("totalScore", INT_MAX);
    Load();
    Begin();
    gm->startTime = INT_MAX;
    // INT_MAX - (-5) would overflow, so the time used stops at INT_MAX, while the bonus of -5
    // still lowers the score.
    gm->timeToEnd = -5;
    gm->totalScore = INT_MAX;
    Arrive();
    EXPECT_EQ(Label("Canvas/Results/Time").text, std::to_string(INT_MAX / 60) + ":" + std::to_string(INT_MAX % 60))
        << "the time used saturates";
    Run(4.1f);
    EXPECT_EQ(store->ReadInt("totalScore"), INT_MAX);
    EXPECT_EQ(store->ReadText("levelInfo0"), "75;" + std::to_string(INT_MAX - 5)) << "a time bonus of -5";
}

TEST_F(CounterLimits, NegativeStoredCountsReadAsZeroWithAWarning) {
    store->WriteInt("dimond", -40);
    store->WriteInt("totalScore", -1000);
    store->WriteInt("OpenLevel", -3);
    Load();
    Begin();
    EXPECT_EQ(gm->dimondAmount, 0);
    gm->startTime = 120;
    gm->timeToEnd = 45;
    gm->totalScore = 1155;
    Arrive();
    Run(4.1f);
    EXPECT_TRUE(Log::CapturedContains("\"totalScore\" holds the count -1000"));
    EXPECT_EQ(store->ReadInt("totalScore"), 1200) << "the total starts again from 0";
    // The wallet also starts from 0: the final score is 1155 + 45 = 1200, and 1200 / 50 gives 24.
    EXPECT_EQ(store->ReadInt("dimond"), 24);
    EXPECT_EQ(store->ReadInt("OpenLevel"), 1);
}

TEST_F(CounterLimits, ARecordWithANegativeFieldIsMalformedAndLeftAlone) {
    for (const char* bad : {"-5;1200", "75;-1200", "-2147483648;0"}) {
        SCOPED_TRACE(bad);
        SetUp();
        store->WriteText("levelInfo0", bad);
        store->WriteInt("totalScore", 5000);
        Load();
        Begin();
        gm->startTime = 120;
        gm->timeToEnd = 45;
        gm->totalScore = 1155;
        Arrive();
        Run(4.1f);
        EXPECT_TRUE(Log::CapturedContains("\"levelInfo0\""));
        EXPECT_EQ(store->ReadText("levelInfo0"), bad);
        // With an unreadable record the gain over the earlier run is unknown, so the total stays
        // as it was.
        EXPECT_EQ(store->ReadInt("totalScore"), 5000);
        TearDown();
    }
}

} // namespace
} // namespace ct
