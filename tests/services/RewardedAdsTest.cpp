// The rewarded-video button over the advertising service: the local video, what
// a completed, skipped or failed video pays, and one video per click.
#include <gtest/gtest.h>

#include "menus/MenuRun.h"
#include "level/SaveKeys.h"
#include "platform/core/Log.h"
#include "platform/services/LocalAdvertising.h"
#include "platform/services/LocalVideoPanel.h"
#include "services/AdInitializer.h"
#include "services/RewardedAdsButton.h"

namespace ct::test {
namespace {

// Searches anew on each call because loading the menu replaces the button, so a reference kept
// across a load would dangle. The button must exist, as the result of Find is used unchecked.
Button& VideoButton(MenuRun& game) { return *game.Find(std::string(kUi) + "DimondBlock/Video")->GetComponent<Button>(); }

TEST(RewardedVideo, WatchedToTheEndPaysOnceAndTheButtonComesBack)
{
    MenuRun game("en");
    ASSERT_TRUE(game.Open());
    EXPECT_FALSE(VideoButton(game).interactable);  // disabled until the first load
    EXPECT_EQ(game.Menu().GetComponent<AdInitializer>()->gameID, "crystal-trail-android");
    EXPECT_TRUE(Advertising::Of(game.engine()).isInitialized());
    // Long enough for the first load to answer, which is what enables the button.
    game.Run("seconds 1.1");
    ASSERT_TRUE(VideoButton(game).interactable);

    Log::BeginCapture();
    game.Click("DimondBlock/Video");
    EXPECT_FALSE(VideoButton(game).interactable);  // at once, before the video shows
    game.Run("frames 1");
    GameObject* panel = game.scene().Find("RewardedVideo");
    ASSERT_NE(panel, nullptr);
    LocalVideoPanel* video = panel->GetComponent<LocalVideoPanel>();
    EXPECT_EQ(game.scene().Find("RewardedVideo/Screen/Countdown/Value")->GetComponent<Text>()->text, "5");
    game.Run("seconds 2.5");
    // About 2.5 of the 5 seconds are left and the text says 3, so the countdown rounds up.
    EXPECT_EQ(game.scene().Find("RewardedVideo/Screen/Countdown/Value")->GetComponent<Text>()->text, "3");
    EXPECT_NEAR(video->secondsLeft(), 2.5f, 0.05f);
    EXPECT_EQ(game.store().ReadInt(SaveKeys::kDimond), 50);  // nothing before the end
    // Together with the wait before, this makes 5.1 seconds, just past the end of the video.
    game.Run("seconds 2.6");
    EXPECT_EQ(game.scene().Find("RewardedVideo"), nullptr);
    EXPECT_EQ(game.store().ReadInt(SaveKeys::kDimond), 70);
    EXPECT_EQ(game.TextAt("DimondBlock/Wallet/Value"), "70");
    EXPECT_TRUE(Log::CapturedContains("added - 20"));
    game.Run("seconds 1.2");
    EXPECT_TRUE(VideoButton(game).interactable);
    // As long as a whole video, so a second payment for the same one would have time to show.
    game.Run("seconds 5");
    EXPECT_EQ(game.store().ReadInt(SaveKeys::kDimond), 70);  // paid once
    Log::EndCapture();
}

TEST(RewardedVideo, ASkippedVideoPaysNothingAndTheButtonStaysOffUntilTheNextMenu)
{
    MenuRun game("ru");
    ASSERT_TRUE(game.Open());
    game.Run("seconds 1.1");
    game.Click("DimondBlock/Video");
    game.Run("frames 2");
    ASSERT_NE(game.scene().Find("RewardedVideo"), nullptr);
    // The player's own device language on the local video.
    EXPECT_EQ(game.scene().Find("RewardedVideo/Skip/Label")->GetComponent<Text>()->text, "Пропустить ›");
    game.Run("seconds 1");
    game.Run("click RewardedVideo/Skip");
    // Well beyond the 1.1 seconds a load takes, so a button still off is not merely waiting for
    // its next load.
    game.Run("seconds 3");
    EXPECT_EQ(game.scene().Find("RewardedVideo"), nullptr);
    EXPECT_EQ(game.store().ReadInt(SaveKeys::kDimond), 50);
    EXPECT_FALSE(VideoButton(game).interactable);
    game.Run("load MainMenu");
    game.Run("seconds 1.1");
    EXPECT_TRUE(VideoButton(game).interactable);
}

TEST(RewardedVideo, ALoadFailureIsLoggedOnceAndNeverRetried)
{
    MenuRun game("en");
    auto local = std::make_unique<LocalAdvertising>(game.engine());
    // The failing unit has to be named before the service is handed over, and the service
    // installed before the menu opens, because the menu's own first load is the one that must
    // fail.
    local->failingUnits.insert("Rewarded_Android");
    Advertising::Install(game.engine(), std::move(local));
    Log::BeginCapture();
    ASSERT_TRUE(game.Open());
    game.Run("seconds 5");
    int lines = 0;
    // Each comparison adds 0 or 1, so this counts the matching lines. A retry during the five
    // seconds would add another.
    for (const LogLine& l : Log::Captured()) lines += l.text.find("Error loading Ad Unit") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(Log::CapturedContains("Error loading Ad Unit Rewarded_Android: NO_FILL - no video to show"));
    Log::EndCapture();
    EXPECT_FALSE(VideoButton(game).interactable);
}

// An advertising service that answers at once and counts the shows.
class ScriptedAds : public Advertising {
public:
    int loads = 0, shows = 0;
    AdCompletionState outcome = AdCompletionState::Completed;
    std::string answerUnit;  // empty: the unit asked for
    std::vector<std::function<void()>> due;

    void BeginFrame(Engine&) override
    {
        // The queue is emptied before its callbacks run, since a callback may call Load or Show
        // and add to it. Such answers wait for the next frame instead of changing the list being
        // walked.
        auto now = std::move(due);
        due.clear();
        for (auto& f : now) f();
    }
    void Initialize(const std::string&, bool) override {}
    bool isInitialized() const override { return true; }
    void Load(const std::string& unit, IAdLoadListener* l) override
    {
        ++loads;
        std::string id = answerUnit.empty() ? unit : answerUnit;
        // The id is copied but the listener is a bare pointer, so it must live until the answer is
        // given or Forget clears the queue.
        due.push_back([l, id] { l->OnAdLoaded(id); });
    }
    void Show(const std::string& unit, IAdShowListener* l) override
    {
        ++shows;
        std::string id = answerUnit.empty() ? unit : answerUnit;
        // Copied when the show starts, so changing the outcome later does not alter an answer
        // already queued.
        AdCompletionState s = outcome;
        due.push_back([l, id, s] { l->OnShowComplete(id, s); });
    }
    // Drops every waiting answer, whoever it was for.
    void Forget(const void*) override { due.clear(); }
};

TEST(RewardedVideo, AfterManyLoadsOneClickStillShowsOneVideo)
{
    MenuRun game("en");
    auto* ads = static_cast<ScriptedAds*>(&Advertising::Install(game.engine(), std::make_unique<ScriptedAds>()));
    ASSERT_TRUE(game.Open());
    for (int round = 1; round <= 4; ++round) {
        game.Run("seconds 1.2");
        ASSERT_TRUE(VideoButton(game).interactable) << round;
        EXPECT_EQ(ads->loads, round);
        game.Click("DimondBlock/Video");
        // Checked before a frame runs, so the click itself must call Show; the answer and the
        // payment come in the frames after.
        EXPECT_EQ(ads->shows, round) << "one click, one video";
        game.Run("frames 2");
    }
    EXPECT_EQ(game.store().ReadInt(SaveKeys::kDimond), 50 + 4 * 20);
    // One handler after four loads. If each load added its own, a single click would show several
    // videos.
    EXPECT_EQ(VideoButton(game).onClick.calls.size(), 1u);
    // Two quick clicks: the first disables the button.
    game.Run("seconds 1.2");
    game.Click("DimondBlock/Video");
    // The first click's answer is still queued, so only the disabled button can stop this one:
    // four rounds plus one make 5.
    game.Click("DimondBlock/Video");
    EXPECT_EQ(ads->shows, 5);
}

TEST(RewardedVideo, UnknownEndsAndOtherUnitsPayNothing)
{
    for (bool otherUnit : {false, true}) {
        MenuRun game("en");
        auto* ads = static_cast<ScriptedAds*>(&Advertising::Install(game.engine(), std::make_unique<ScriptedAds>()));
        ASSERT_TRUE(game.Open());
        game.Run("seconds 1.2");
        if (otherUnit) {
            // A "loaded" for another unit does not enable the button.
            ads->answerUnit = "Interstitial";
            game.Run("call Menu RewardedAdsButton LoadAd");
            game.Run("frames 2");
            // Called directly, not through a click. The outcome is still Completed, so the unit's
            // name alone must block the payment.
            game.Run("call Menu RewardedAdsButton ShowAd");
        } else {
            // Here the unit is the right one and only the outcome differs from a paid video.
            ads->outcome = AdCompletionState::Unknown;
            game.Click("DimondBlock/Video");
        }
        game.Run("seconds 3");
        EXPECT_EQ(game.store().ReadInt(SaveKeys::kDimond), 50) << otherUnit;
        EXPECT_FALSE(VideoButton(game).interactable) << otherUnit;
    }
}

TEST(RewardedVideo, LeavingTheMenuWhileAVideoPlaysEndsItUnpaidAndSafely)
{
    MenuRun game("en");
    ASSERT_TRUE(game.Open());
    game.Run("seconds 1.1");
    game.Click("DimondBlock/Video");
    game.Run("frames 2");
    ASSERT_NE(game.scene().Find("RewardedVideo"), nullptr);
    game.Run("load MainMenu");  // the panel and the listener go together
    // Longer than the whole five-second video, so a payment from one that outlived its menu would
    // show up.
    game.Run("seconds 7");
    EXPECT_EQ(game.store().ReadInt(SaveKeys::kDimond), 50);
    EXPECT_FALSE(static_cast<LocalAdvertising&>(Advertising::Of(game.engine())).showing());
    // The new menu's button works.
    game.Click("DimondBlock/Video");
    game.Run("seconds 6");
    // The start of 50 plus one reward of 20: only the second video, watched to its end, has paid.
    EXPECT_EQ(game.store().ReadInt(SaveKeys::kDimond), 70);
}

} // namespace
} // namespace ct::test
