// The bonus manager: the shield, speed and doubler countdowns and the booster
// stock, on the bonus fixture level.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BonusLevel.h"
#include "level/SaveKeys.h"
#include "platform/core/Log.h"
#include "platform/ui/CanvasGroup.h"

namespace ct::test {
namespace {

// Calls the bonus manager directly on a loaded level and compares what it did with the saved
// "boosters" text, the canvas labels and the character's state. That text holds four
// comma-separated counts, and a count's position is its booster id: health 0, shield 1, time 2,
// speed 3. The tests first call LoadWithStock, because the manager, the character and the labels
// come from the loaded level. The parameterised fixtures cover stock, hit points and damaged text.
// The countdown tests then move game time in 0.02 s frames and read the labels just before and
// just after a second is due.
const char* kShieldLabel = "Canvas/ShieldIndicator/Seconds";
const char* kSpeedLabel = "Canvas/SpeedIndicator/Seconds";
const char* kDoublerLabel = "Canvas/DoublerIndicator/Seconds";

class BonusManagerTest : public BonusLevel {};

// ---- the stock ----

TEST_F(BonusManagerTest, StartShowsTheSavedStockOnTheFourLabels)
{
    // A count of 0 must still show as x0, and 11 shows that entries are split at the commas, not
    // read digit by digit.
    LoadWithStock("5,2,0,11");
    EXPECT_EQ(Label("Canvas/Stock0"), "x5");
    EXPECT_EQ(Label("Canvas/Stock1"), "x2");
    EXPECT_EQ(Label("Canvas/Stock2"), "x0");
    EXPECT_EQ(Label("Canvas/Stock3"), "x11");
    // A well-formed stock must leave no log line naming the key; BadStock checks the opposite.
    EXPECT_FALSE(Log::CapturedContains("boosters"));
}

TEST_F(BonusManagerTest, SpendingASpeedBoosterStoresItAndRelabels)
{
    LoadWithStock("5,5,5,5");
    // The two spends build on each other: "5,5,5,5" becomes "5,5,5,4", and the second spend must
    // keep that 4 while lowering the first entry.
    bm().MinusBooster(BonusManager::kSpeedBooster);
    EXPECT_EQ(Stored(), "5,5,5,4");
    EXPECT_EQ(Label("Canvas/Stock3"), "x4");
    bm().MinusBooster(BonusManager::kHealthBooster);
    EXPECT_EQ(Stored(), "4,5,5,4");
}

// Each booster used the way its drawer button does, with a stock of 0, 1 and 5.
struct BoosterCase {
    // Becomes the suffix of the generated test name, so it has to be unique and made of letters
    // and digits.
    const char* name;
    // Serves both as the position in the saved text and as the number in the label path
    // Canvas/Stock<id>.
    int id;
    int stock;
    const char* stored;  // "boosters" afterwards
    // False for the rows with a stock of 0, where neither the effect nor a spend may happen.
    bool used;
};

class BoosterUse : public BonusLevel, public ::testing::WithParamInterface<BoosterCase> {};

TEST_P(BoosterUse, UsesAndSpendsOnlyWithStock)
{
    const BoosterCase& c = GetParam();
    std::vector<std::string> stock = {"3", "3", "3", "3"};
    // The other three counts stay at 3, so a spend that touched the wrong entry would show. For
    // Shield5 the saved text is "3,5,3,3" and must end as "3,4,3,3".
    stock[size_t(c.id)] = std::to_string(c.stock);
    const std::string saved = SaveKeys::Join(stock, ',');
    LoadWithStock(saved.c_str());
    health().currentHealth = 2;  // hurt, so the health booster has something to do
    // Read after the load, because the level supplies the starting values that the effects are
    // measured against.
    const int timeBefore = gm().timeToEnd;
    const float speedBefore = movement().runSpeed;

    switch (c.id) {
    case BonusManager::kHealthBooster:
        // AddHealth spends its own booster, so no MinusBooster follows; a second spend would turn
        // the expected 4 of Health5 into 3.
        bm().AddHealth();
        EXPECT_EQ(health().currentHealth, c.used ? 3 : 2);
        break;
    case BonusManager::kShieldBooster:
        // The effect comes before the spend because OnShield tests the stock. With a stock of 1,
        // spending first would leave 0 and the shield would be refused.
        bm().OnShield(10);
        bm().MinusBooster(1);
        EXPECT_EQ(health().shield, c.used);
        EXPECT_EQ(bm().isShield, c.used);
        break;
    case BonusManager::kTimeBooster:
        bm().AddTime();
        bm().MinusBooster(2);
        // AddTime's fresh countdown takes its first second at once.
        EXPECT_EQ(gm().timeToEnd, c.used ? timeBefore + 29 : timeBefore);
        break;
    case BonusManager::kSpeedBooster:
        bm().AddSpeed(3);
        bm().MinusBooster(3);
        EXPECT_FLOAT_EQ(movement().runSpeed, c.used ? speedBefore + 3 : speedBefore);
        // The call passes just the speed amount; the 7 seconds are the manager's own duration for
        // this booster.
        EXPECT_EQ(bm().SpeedDelay(), c.used ? 7 : 0);
        break;
    }
    EXPECT_EQ(Stored(), c.stored);
    // The label has to follow the saved count: a used stock of 5 reads x4, and a refused stock of
    // 0 stays x0 and doesn't go negative.
    EXPECT_EQ(Label("Canvas/Stock" + std::to_string(c.id)), "x" + std::to_string(c.used ? c.stock - 1 : c.stock));
}

INSTANTIATE_TEST_SUITE_P(Stock, BoosterUse,
                         ::testing::Values(BoosterCase{"Health0", 0, 0, "0,3,3,3", false},
                                           BoosterCase{"Health1", 0, 1, "0,3,3,3", true},
                                           BoosterCase{"Health5", 0, 5, "4,3,3,3", true},
                                           BoosterCase{"Shield0", 1, 0, "3,0,3,3", false},
                                           BoosterCase{"Shield1", 1, 1, "3,0,3,3", true},
                                           BoosterCase{"Shield5", 1, 5, "3,4,3,3", true},
                                           BoosterCase{"Time0", 2, 0, "3,3,0,3", false},
                                           BoosterCase{"Time1", 2, 1, "3,3,0,3", true},
                                           BoosterCase{"Time5", 2, 5, "3,3,4,3", true},
                                           BoosterCase{"Speed0", 3, 0, "3,3,3,0", false},
                                           BoosterCase{"Speed1", 3, 1, "3,3,3,0", true},
                                           BoosterCase{"Speed5", 3, 5, "3,3,3,4", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BonusManagerTest, AnEmptyCountIsNeitherLoweredNorWritten)
{
    LoadWithStock("0,0,0,0");
    // Comparing with "0,0,0,0" could not tell a needless write of the same zeros from no write at
    // all.
    SavedData::Of(*engine).WriteText("boosters", "sentinel");  // any write would replace it
    for (int id = 0; id < 4; ++id) bm().MinusBooster(id);
    EXPECT_EQ(Stored(), "sentinel");
}

// The extra life: spent only below the maximum, and not on a dead character.
struct HealthCase {
    // Hit points set before the booster is used; the maximum in this level is 3.
    int current;
    bool spent;
};

class HealthBooster : public BonusLevel, public ::testing::WithParamInterface<HealthCase> {};

TEST_P(HealthBooster, IsUsedOnlyBelowTheMaximum)
{
    LoadWithStock("2,0,0,0");
    health().currentHealth = GetParam().current;
    // Drops sounds played so far, so the count below belongs to AddHealth alone.
    device->ClearRecentPlays();
    bm().AddHealth();
    EXPECT_EQ(Stored(), GetParam().spent ? "1,0,0,0" : "2,0,0,0");
    EXPECT_EQ(health().currentHealth, GetParam().current + (GetParam().spent ? 1 : 0));
    EXPECT_EQ(Plays("audio/sfx/bonus.wav"), GetParam().spent ? 1 : 0);  // nothing at all at full health
}

INSTANTIATE_TEST_SUITE_P(HitPoints, HealthBooster,
                         ::testing::Values(HealthCase{1, true}, HealthCase{2, true}, HealthCase{3, false}),
                         [](const auto& info) { return "Health" + std::to_string(info.param.current) + "Of3"; });

TEST_F(BonusManagerTest, NoBoosterIsUsedOrSpentOnceTheCharacterIsOutOfPlay)
{
    // Every count is 5, so an empty stock can't be the reason for a refusal.
    LoadWithStock("5,5,5,5");
    health().currentHealth = 1;
    health().Deth();  // the movement is switched off, as at the finish
    // Taken after Deth, so that whatever the death itself does to the clock is not counted against
    // AddTime.
    const int timeBefore = gm().timeToEnd;
    bm().AddHealth();
    bm().OnShield(10);
    // MinusBooster has to refuse by itself here: the count is above zero, yet the stored text must
    // stay as it was.
    bm().MinusBooster(1);
    bm().AddTime();
    bm().MinusBooster(2);
    bm().AddSpeed(3);
    bm().MinusBooster(3);
    EXPECT_EQ(Stored(), "5,5,5,5");
    EXPECT_FALSE(bm().isShield);
    EXPECT_EQ(gm().timeToEnd, timeBefore);
    EXPECT_FALSE(bm().isSpeedBoost);
}

// A damaged or short "boosters": one clear log line, the bad counts count as
// 0, and a spend writes back every other entry as it was.
struct BadStockCase {
    const char* name;
    const char* saved;  // nullptr: absent
    const char* labels; // the four labels, joined
    // Id of the booster to spend, chosen per row to hit either a good entry or a damaged one.
    int spend;
    const char* stored; // after spending `spend` (unchanged when it counts 0)
};

class BadStock : public BonusLevel, public ::testing::WithParamInterface<BadStockCase> {};

TEST_P(BadStock, IsLoggedCountsAsZeroAndKeepsTheRest)
{
    const BadStockCase& c = GetParam();
    LoadWithStock(c.saved);
    EXPECT_TRUE(Log::CapturedContains("\"boosters\"")) << "no log line about the bad value";
    std::string labels;
    // Each label is followed by a space, which is why the expected strings end in one.
    for (int id = 0; id < 4; ++id) labels += Label("Canvas/Stock" + std::to_string(id)) + " ";
    EXPECT_EQ(labels, c.labels);
    bm().MinusBooster(c.spend);
    if (c.saved) {
        EXPECT_EQ(Stored(), c.stored);
    }
    // When the key was absent, a spend that counts as 0 must not create it.
    EXPECT_EQ(SavedData::Of(*engine).Has("boosters"), c.saved != nullptr);
}

// A short text is filled up with zeros when written: "5,5" less one health is "4,5,0,0". Damaged
// entries such as "abc", "-1" and " 5" show x0 but go back unchanged, and so does a fifth entry.
INSTANTIATE_TEST_SUITE_P(Saved, BadStock,
                         ::testing::Values(BadStockCase{"Short", "5,5", "x5 x5 x0 x0 ", 0, "4,5,0,0"},
                                           BadStockCase{"Word", "5,abc,5,5", "x5 x0 x5 x5 ", 2, "5,abc,4,5"},
                                           BadStockCase{"WordSpentNothing", "5,abc,5,5", "x5 x0 x5 x5 ", 1,
                                                        "5,abc,5,5"},
                                           BadStockCase{"Negative", "-1,5,5,5", "x0 x5 x5 x5 ", 3, "-1,5,5,4"},
                                           BadStockCase{"Spaces", " 5,5,5,5", "x0 x5 x5 x5 ", 1, " 5,4,5,5"},
                                           BadStockCase{"Long", "1,2,3,4,9", "x1 x2 x3 x4 ", 0, "0,2,3,4,9"},
                                           BadStockCase{"Empty", "", "x0 x0 x0 x0 ", 0, ""},
                                           BadStockCase{"Absent", nullptr, "x0 x0 x0 x0 ", 0, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the countdowns ----

TEST_F(BonusManagerTest, SpeedBootsPickedUpAgainExtendTheBoostAndRaiseTheSpeedOnce)
{
    LoadWithStock("0,0,0,0");
    const float run = movement().runSpeed;
    bm().OnSpeed(5, 7);
    EXPECT_TRUE(Shown("Canvas/SpeedIndicator"));
    EXPECT_EQ(Label(kSpeedLabel), "7");
    // Three whole seconds have passed, so the label reads 7 - 3 = 4; the half second in progress
    // doesn't show yet.
    Run(3.5f);
    EXPECT_EQ(Label(kSpeedLabel), "4");
    bm().OnSpeed(5, 7);
    // The new seconds are added to the 4 shown, giving 11, and the running second starts afresh.
    // Otherwise the boost would end 10.5 s from here and the check after 10.9 s would fail.
    EXPECT_EQ(Label(kSpeedLabel), "11");
    EXPECT_FLOAT_EQ(movement().runSpeed, run + 5);
    Run(10.9f);
    EXPECT_EQ(Label(kSpeedLabel), "1");
    EXPECT_TRUE(bm().isSpeedBoost);
    // Crosses the 11 s mark, 10.9 + 0.2 = 11.1, where the speed and the indicator must both go
    // back.
    Run(0.2f);
    EXPECT_EQ(Label(kSpeedLabel), "0");
    EXPECT_FALSE(bm().isSpeedBoost);
    EXPECT_FLOAT_EQ(movement().runSpeed, run);
    EXPECT_FALSE(Shown("Canvas/SpeedIndicator"));
}

TEST_F(BonusManagerTest, ALaterBoostOfAnotherAmountStillEndsAtTheOldSpeed)
{
    LoadWithStock("0,0,0,0");
    const float run = movement().runSpeed;
    bm().OnSpeed(5, 2);
    bm().OnSpeed(3, 2);  // running: not applied, and not what comes off at the end
    EXPECT_FLOAT_EQ(movement().runSpeed, run + 5);
    // The seconds do add up, 2 + 2 = 4, though the second amount is ignored. Taking off 3 instead
    // of 5 would leave the character 2 too fast.
    Run(4.1f);
    EXPECT_FLOAT_EQ(movement().runSpeed, run);
}

TEST_F(BonusManagerTest, TheDoublerExtendedCountsTheNewTotalAndTurnsTheTextBackWhite)
{
    LoadWithStock("0,0,0,0");
    Text& score = *Find("Canvas/Score")->GetComponent<Text>();
    bm().OnDoubler(10);
    EXPECT_TRUE(gm().doubler);
    EXPECT_EQ(score.color, bm().changeColor);
    // Starts with the label before any time has passed, so the list shows that the full 10 is
    // displayed first.
    std::vector<std::string> seen = {Label(kDoublerLabel)};
    for (int s = 0; s < 4; ++s) {
        Run(1);
        seen.push_back(Label(kDoublerLabel));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"10", "9", "8", "7", "6"}));
    // Half a second into a second the label still reads 6, so the extension gives 6 + 10 = 16,
    // counted in full from this point.
    Run(0.5f);
    bm().OnDoubler(10);
    EXPECT_EQ(Label(kDoublerLabel), "16");
    Run(15.9f);
    EXPECT_TRUE(gm().doubler);
    Run(0.2f);
    EXPECT_FALSE(gm().doubler);
    EXPECT_EQ(Label(kDoublerLabel), "0");
    EXPECT_EQ(score.color, Color(1, 1, 1, 1));
    EXPECT_FALSE(Shown("Canvas/DoublerIndicator"));
}

TEST_F(BonusManagerTest, TheShieldProtectsUntilItsSecondsRunOutAndThenGoes)
{
    // OnShield needs a shield in stock, even though this test spends none.
    LoadWithStock("0,1,0,0");
    bm().OnShield(3);
    EXPECT_TRUE(health().shield);
    EXPECT_TRUE(Shown("Canvas/ShieldIndicator"));
    EXPECT_EQ(Label(kShieldLabel), "3");
    // Stops the test here if there is no bubble, since the next lines dereference it.
    ASSERT_NE(health().shieldObj, nullptr);
    GameObject* bubble = health().shieldObj.get();
    // As a child of the character's transform the bubble moves along with it.
    EXPECT_EQ(bubble->transform().parent(), &hero().transform());
    Run(1.5f);
    bm().OnShield(2);  // a stock of 1 is only tested here; the button spends it
    // One whole second is gone from 3, and the extension adds 2: 3 - 1 + 2 = 4.
    EXPECT_EQ(Label(kShieldLabel), "4");
    EXPECT_EQ(health().shieldObj.get(), bubble) << "an extension keeps the bubble";
    device->ClearRecentPlays();
    Run(4.1f);
    EXPECT_FALSE(health().shield);
    EXPECT_FALSE(bm().isShield);
    EXPECT_EQ(Label(kShieldLabel), "0");
    EXPECT_FALSE(Shown("Canvas/ShieldIndicator"));
    EXPECT_EQ(Plays("audio/sfx/shieldoff.wav"), 1);
}

TEST_F(BonusManagerTest, AnIndicatorBlinksInItsLastThreeSeconds)
{
    LoadWithStock("0,1,0,0");
    CanvasGroup& group = *Find("Canvas/ShieldIndicator")->GetComponent<CanvasGroup>();
    bm().OnShield(6);
    float dimmest = 1;
    // 50 frames of 0.02 s make one second of game time.
    for (int i = 0; i < 50; ++i) {  // 6 to 5 s left: steady
        Steps(1);
        dimmest = std::min(dimmest, group.alpha);
    }
    EXPECT_FLOAT_EQ(dimmest, 1);
    Run(2);  // 3 s left
    float brightest = 0;
    dimmest = 1;
    // Samples the second from 3 to 2 s left. Both extremes are kept, because a blink has to dim
    // below half and also return to full brightness.
    for (int i = 0; i < 50; ++i) {
        Steps(1);
        dimmest = std::min(dimmest, group.alpha);
        brightest = std::max(brightest, group.alpha);
    }
    EXPECT_LT(dimmest, 0.5f);
    EXPECT_FLOAT_EQ(brightest, 1);
    // 7 s have now run in all, past the shield's 6, so the blink must have ended and not left the
    // group dimmed.
    Run(3);
    EXPECT_FALSE(bm().isShield);
    EXPECT_FLOAT_EQ(group.alpha, 1) << "left bright for the next shield";
}

TEST_F(BonusManagerTest, CountdownsStandStillWhilePaused)
{
    LoadWithStock("0,1,0,0");
    // Three different lengths give three different labels, so a mixed-up countdown would be
    // noticed.
    bm().OnShield(5);
    bm().OnSpeed(3, 6);
    bm().OnDoubler(7);
    Run(1);
    engine->time().SetTimeScale(0);
    // Longer than the 4 s left on the shield, so a countdown that ignored the time scale would
    // have ended it.
    Run(5);
    EXPECT_EQ(Label(kShieldLabel), "4");
    EXPECT_EQ(Label(kSpeedLabel), "5");
    EXPECT_EQ(Label(kDoublerLabel), "6");
    EXPECT_TRUE(health().shield);
    engine->time().SetTimeScale(1);
    Run(1);
    EXPECT_EQ(Label(kShieldLabel), "3");
    EXPECT_EQ(Label(kSpeedLabel), "4");
    EXPECT_EQ(Label(kDoublerLabel), "5");
}

TEST_F(BonusManagerTest, TheDoublerDoublesFruitAndEnemyScoreOnlyWhileItRuns)
{
    LoadWithStock("0,0,0,0");
    gm().AddScore(10);
    gm().AddScoreForEnemy(100);
    EXPECT_EQ(gm().totalScore, 110);
    bm().OnDoubler(2);
    gm().AddScore(10);
    gm().AddScoreForEnemy(100);
    // The doubler applies to both kinds of score: 110 + 2 * 10 + 2 * 100 = 330. After it ends, 10
    // adds just 10.
    EXPECT_EQ(gm().totalScore, 330);
    Run(2.1f);
    gm().AddScore(10);
    EXPECT_EQ(gm().totalScore, 340);
}

TEST_F(BonusManagerTest, APowerUpOfNoSecondsIsRefusedInsteadOfRunningForEver)
{
    // Shields are in stock, so the refusal below comes from the number of seconds.
    LoadWithStock("0,5,0,0");
    const float run = movement().runSpeed;
    bm().GiveShield(0);
    bm().OnSpeed(5, -1);
    bm().OnDoubler(0);
    EXPECT_FALSE(health().shield);
    EXPECT_FALSE(bm().isSpeedBoost);
    EXPECT_FLOAT_EQ(movement().runSpeed, run);
    EXPECT_FALSE(gm().doubler);
    EXPECT_TRUE(Log::CapturedContains("positive number of seconds"));
}

TEST_F(BonusManagerTest, ShieldAndSpeedPlayTheBonusSoundAndTheDoublerIsSilent)
{
    LoadWithStock("0,1,0,0");
    bm().OnShield(2);
    bm().OnSpeed(3, 2);
    bm().OnDoubler(2);
    // One play each for the shield and the speed; a sound from the doubler would make it 3.
    EXPECT_EQ(Plays("audio/sfx/bonus.wav"), 2);
}

} // namespace
} // namespace ct::test
