// The main menu: the first-run saved values, the total score, the decoration,
// the leaderboard hand-off and the confirmed reset.
#include <gtest/gtest.h>

#include "MenuRun.h"
#include "level/SaveKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/services/GameServices.h"
#include "platform/services/LocalGameServices.h"

namespace ct::test {
namespace {

// Checks what the main menu does on each start: it fills in missing saved values, keeps those that
// are there, shows the total and the wallet, picks a decoration and hands the total to the game
// services. Tests prepare the store before Open(), or before a "load MainMenu" that starts the
// menu again, and then read the store, the screen and the log. RecordingServices takes the place
// of the game services and is installed before Start(), so it hears the menu's first calls. The
// reset tests look separately at erasing the keys and at refilling them, which the next menu start
// does.
TEST(MainMenu, AFirstRunWritesEveryValueALevelReadsInItsFormat)
{
    MenuRun game("en");
    Log::BeginCapture();
    ASSERT_TRUE(game.Open());
    Store& s = game.store();
    EXPECT_EQ(s.ReadInt(SaveKeys::kTotalScore), 0);
    // Has() tells a stored 0 from a key that was not written, which the number alone may not show.
    EXPECT_TRUE(s.Has(SaveKeys::kTotalScore));
    EXPECT_EQ(s.ReadInt(SaveKeys::kDimond), 50);
    EXPECT_EQ(s.ReadText(SaveKeys::kUnlockededCharacter), "1,0,0,0");
    EXPECT_TRUE(s.Has(SaveKeys::kSelected));
    EXPECT_EQ(s.ReadInt(SaveKeys::kSelected), 0);
    EXPECT_EQ(s.ReadText(SaveKeys::kBoosters), "5,5,5,5");
    EXPECT_TRUE(Log::CapturedContains("5,5,5,5"));
    EXPECT_EQ(s.ReadText(SaveKeys::kMainSettings), "1,1,0");
    EXPECT_TRUE(s.Has(SaveKeys::kOpenLevel));
    EXPECT_EQ(s.ReadInt(SaveKeys::kOpenLevel), 0);
    // Nothing is played yet, so no record and no layout.
    EXPECT_FALSE(s.Has(SaveKeys::LevelInfo(0)));
    EXPECT_FALSE(s.Has(SaveKeys::kChangeController));
    // On screen: the zero total, the wallet, character 0 on the start screen.
    EXPECT_EQ(game.TextAt("StartBlock/Scores/TotalValue"), "00000");
    EXPECT_EQ(game.TextAt("DimondBlock/Wallet/Value"), "50");
    EXPECT_TRUE(game.Shown("StartBlock/Character0"));
    EXPECT_FALSE(game.Shown("StartBlock/Character1"));
    Log::EndCapture();
}

TEST(MainMenu, TheLanguageOfAFreshInstallComesFromTheDevice)
{
    // The last settings field is the language: 0 English, 1 Russian, 2 French, 3 German. Spanish
    // and Japanese have no entry of their own and fall back to 0.
    const std::pair<const char*, const char*> cases[] = {
        {"en", "1,1,0"}, {"ru", "1,1,1"}, {"fr", "1,1,2"}, {"de", "1,1,3"}, {"es", "1,1,0"}, {"ja", "1,1,0"}};
    for (const auto& [language, stored] : cases) {
        MenuRun game(language);
        ASSERT_TRUE(game.Open()) << language;
        EXPECT_EQ(game.store().ReadText(SaveKeys::kMainSettings), stored) << language;
        // In "1,1,3" the digits stand at positions 0, 2 and 4, so stored[4] - '0' turns the
        // language digit into the number 3.
        EXPECT_EQ(game.settings().languageKey, stored[4] - '0') << language;
    }
    // A device that names no language also gets 0.
    EXPECT_EQ(SettingFunction::LanguageIdFor(""), 0);
}

TEST(MainMenu, AReturningPlayerKeepsWhatIsSavedAndGetsOnlyTheMissingValues)
{
    // The device is Russian but the stored language is 2, French, so the label "Jouer" below can
    // come only from the store.
    MenuRun game("ru");
    game.store().WriteInt(SaveKeys::kDimond, 7);
    game.store().WriteInt(SaveKeys::kTotalScore, 1245);
    game.store().WriteInt(SaveKeys::kOpenLevel, 5);
    game.store().WriteText(SaveKeys::kMainSettings, "0,1,2");
    game.store().WriteText(SaveKeys::kBoosters, "1,0,3,2");
    Log::BeginCapture();
    ASSERT_TRUE(game.Open());
    EXPECT_EQ(game.store().ReadInt(SaveKeys::kDimond), 7);
    EXPECT_EQ(game.store().ReadInt(SaveKeys::kTotalScore), 1245);
    EXPECT_EQ(game.store().ReadInt(SaveKeys::kOpenLevel), 5);
    EXPECT_EQ(game.store().ReadText(SaveKeys::kMainSettings), "0,1,2");  // not the device's Russian
    EXPECT_EQ(game.store().ReadText(SaveKeys::kBoosters), "1,0,3,2");
    // A first run logs its default stock, so the absence of that text shows that no defaults were
    // written over the saved boosters.
    EXPECT_FALSE(Log::CapturedContains("5,5,5,5"));
    Log::EndCapture();
    // The keys that were missing are filled in beside them.
    EXPECT_EQ(game.store().ReadText(SaveKeys::kUnlockededCharacter), "1,0,0,0");
    // The menu reads in the saved language and shows the saved total.
    EXPECT_EQ(game.TextAt("StartBlock/Play/Label"), "Jouer");
    EXPECT_EQ(game.TextAt("StartBlock/Scores/TotalValue"), "01245");
    EXPECT_EQ(game.TextAt("DimondBlock/Wallet/Value"), "7");
}

TEST(MainMenu, TheTotalScoreShowsAtLeastFiveDigits)
{
    // Zeros fill up to five digits, and longer totals are not cut: 42 gives 00042, 123456 stays as
    // it is.
    const std::pair<long long, const char*> cases[] = {
        {0, "00000"}, {42, "00042"}, {1200, "01200"}, {123456, "123456"}, {1234567, "1234567"}};
    for (const auto& [score, shown] : cases) EXPECT_EQ(MainMenu::FormatScore(score), shown) << score;
}

TEST(MainMenu, TheStartScreenAndTheLevelPanelTakeTurns)
{
    MenuRun game("en");
    ASSERT_TRUE(game.Open());
    game.Click("StartBlock/Play");
    EXPECT_TRUE(game.Shown("LevelPanel"));
    EXPECT_FALSE(game.Shown("StartBlock"));
    // The wallet block leaves and returns together with the start screen.
    EXPECT_FALSE(game.Shown("DimondBlock"));
    game.Click("LevelPanel/Card/Close");
    EXPECT_FALSE(game.Shown("LevelPanel"));
    EXPECT_TRUE(game.Shown("StartBlock"));
    EXPECT_TRUE(game.Shown("DimondBlock"));
}

TEST(MainMenu, TheDecorationIsOneOfEachAndTheTrackPlaysOnlyWithMusicOn)
{
    // The first settings field is the music switch; sound stays on in both cases.
    for (const char* settings : {"1,1,0", "0,1,0"}) {
        MenuRun game("en");
        game.store().WriteText(SaveKeys::kMainSettings, settings);
        ASSERT_TRUE(game.Open());
        MainMenu& menu = game.main();
        int backgrounds = 0, platforms = 0;
        // activeSelf() adds 0 or 1, so the sums count the active objects. Which one is picked is
        // left open.
        for (const auto& bg : menu.decorationBG) backgrounds += bg->activeSelf();
        for (const auto& p : menu.decorationPlatform) platforms += p->activeSelf();
        EXPECT_EQ(backgrounds, 1) << settings;
        EXPECT_EQ(platforms, 1) << settings;
        ASSERT_NE(menu.audios->clip, nullptr) << settings;  // a track is picked either way
        EXPECT_EQ(menu.audios->isPlaying(), settings[0] == '1') << settings;
    }
}

// Records what the menu asks of the game services.
class RecordingServices : public GameServices {
public:
    // Kept in the order of the calls; the test relies on the first three and on the last.
    std::vector<std::string> calls;
    // Keyed by the number given out at registration, which is also what removal takes.
    std::map<int, std::function<void()>> handlers;
    // Set by Initialize() and used up by the next BeginFrame(), so completion arrives a frame step
    // later and not inside the Initialize() call.
    bool complete = false;

    void BeginFrame(Engine&) override
    {
        if (!complete) return;
        // Cleared before the handlers run, so one that initialises again would get its own
        // completion in a later frame.
        complete = false;
        // A handler may unregister itself, which erases its entry from the map. Walking a copy
        // keeps the loop's iterator and the running function alive through that.
        auto copy = handlers;
        for (auto& [h, fn] : copy) fn();
    }
    int AddInitializeCompleteHandler(std::function<void()> fn) override
    {
        calls.push_back("handler");
        handlers[int(handlers.size()) + 1] = std::move(fn);
        return int(handlers.size());
    }
    void RemoveInitializeCompleteHandler(int h) override
    {
        calls.push_back("unregister");
        handlers.erase(h);
    }
    void Initialize(const GameServicesSettings& s) override
    {
        // std::to_string turns each flag into 0 or 1, so "init 011" means saved games off, sign-in
        // on and loading on.
        calls.push_back("init " + std::to_string(s.enableSavedGames) + std::to_string(s.autoSignIn) + std::to_string(s.autoLoadSavedGames));
        complete = true;
    }
    // Signed in from the start, so the submission cannot be held back for want of a sign-in.
    bool isSignedIn() const override { return true; }
    void SubmitScore(const std::string& id, int64_t score) override { calls.push_back("submit " + id + " " + std::to_string(score)); }
    // The same answer for any id, and a number the test stores nowhere, so 00777 on screen must
    // have come from here.
    std::optional<int64_t> PlayerBest(const std::string&) const override { return 777; }
};

TEST(MainMenu, EveryMenuStartHandsTheStoredTotalToTheLeaderboardAtOnce)
{
    MenuRun game("en");
    // Install() takes over the unique_ptr; the plain pointer is kept only to read the recorded
    // calls and must not be deleted here.
    auto* services = static_cast<RecordingServices*>(&GameServices::Install(game.engine(), std::make_unique<RecordingServices>()));
    game.store().WriteInt(SaveKeys::kTotalScore, 1200);
    ASSERT_TRUE(game.Start());
    game.Run("frames 1");
    // Registered, initialised (saved games off, sign-in and loading on), submitted without waiting.
    ASSERT_GE(services->calls.size(), 3u);
    EXPECT_EQ(services->calls[0], "handler");
    EXPECT_EQ(services->calls[1], "init 011");
    EXPECT_EQ(services->calls[2], "submit crystal_trail_total_score 1200");
    EXPECT_EQ(game.TextAt("StartBlock/Scores/BestValue"), "00777");
    // The completion event only unregisters the handler.
    game.Run("frames 1");
    EXPECT_EQ(services->calls.back(), "unregister");
    EXPECT_TRUE(services->handlers.empty());

    // Back to the menu later, with a higher total: it is handed over again.
    game.store().WriteInt(SaveKeys::kTotalScore, 1500);
    game.Run("load MainMenu");
    game.Run("frames 1");
    // Searched for anywhere in the list, because the reload may record other calls around it.
    EXPECT_NE(std::find(services->calls.begin(), services->calls.end(), "submit crystal_trail_total_score 1500"), services->calls.end());
}

TEST(MainMenu, TheLocalLeaderboardKeepsTheBestTotalAndAFreshInstallSubmitsZero)
{
    MenuRun game("en");
    Log::BeginCapture();
    ASSERT_TRUE(game.Open());
    // Even a total of 0 is submitted, so the best below is 0 and not an empty value.
    EXPECT_TRUE(Log::CapturedContains("submitted 0"));
    Log::EndCapture();
    GameServices& services = GameServices::Of(game.engine());
    EXPECT_EQ(services.PlayerBest("crystal_trail_total_score"), 0);
    // Each pair is the stored total and the best expected after a reload. 900 is below 1200 and
    // leaves it standing, 1500 replaces it.
    for (auto [total, best] : {std::pair{1200, 1200}, {900, 1200}, {1500, 1500}}) {
        game.store().WriteInt(SaveKeys::kTotalScore, total);
        game.Run("load MainMenu");
        game.Run("frames 1");
        EXPECT_EQ(services.PlayerBest("crystal_trail_total_score"), best) << total;
        EXPECT_EQ(game.TextAt("StartBlock/Scores/BestValue"), MainMenu::FormatScore(best));
    }
    // A stored best that is not a number counts as none and is replaced by the next submission.
    game.store().WriteText(LocalGameServices::KeyFor("crystal_trail_total_score"), "lots");
    // No value at all, which differs from the best of 0 seen at the start.
    EXPECT_EQ(services.PlayerBest("crystal_trail_total_score"), std::nullopt);
    game.Run("load MainMenu");
    game.Run("frames 1");
    // The stored total is still 1500 from the last round of the loop, so that is what the reload
    // submits.
    EXPECT_EQ(services.PlayerBest("crystal_trail_total_score"), 1500);
}

TEST(MainMenu, AConfirmedResetClearsProgressAndTheNextMenuWritesTheFirstRunValues)
{
    // The device is German while the stored language is Russian, so the final "1,1,3" shows that
    // the reset asks the device again.
    MenuRun game("de");
    Store& s = game.store();
    // Each value written here differs from its first-run default, so a key that the reset misses
    // fails its check below.
    s.WriteInt(SaveKeys::kOpenLevel, 7);
    s.WriteInt(SaveKeys::kDimond, 999);
    s.WriteText(SaveKeys::kUnlockededCharacter, "1,1,1,0");
    s.WriteInt(SaveKeys::kSelected, 2);
    s.WriteText(SaveKeys::kBoosters, "9,9,9,9");
    s.WriteText(SaveKeys::kMainSettings, "0,0,1");
    s.WriteText(SaveKeys::kChangeController, "1,100;2,100;-3,100;-4,100");
    for (int level = 0; level < 24; ++level) s.WriteText(SaveKeys::LevelInfo(level), "60;1000");
    s.WriteInt(SaveKeys::kTotalScore, 24000);
    ASSERT_TRUE(game.Open());

    game.Click("StartBlock/Settings");
    game.Click("SettingPanel/Card/Reset");
    ASSERT_TRUE(game.Shown("SettingPanel/ResetConfirm"));
    // "Keep" closes the question and changes nothing.
    game.Click("SettingPanel/ResetConfirm/Card/No");
    EXPECT_FALSE(game.Shown("SettingPanel/ResetConfirm"));
    // Sampled on the wallet alone: 999 would have become 50 had the question been taken as
    // confirmed.
    EXPECT_EQ(s.ReadInt(SaveKeys::kDimond), 999);

    game.Click("SettingPanel/Card/Reset");
    game.Click("SettingPanel/ResetConfirm/Card/Yes");
    game.Run("frames 2");  // the menu reloads at the end of the frame
    ASSERT_EQ(game.scene().name(), "MainMenu");
    // Records and the controller layout stay absent, since a first run does not write them. The
    // other keys checked below are back with their defaults.
    for (int level = 0; level < 24; ++level) EXPECT_FALSE(s.Has(SaveKeys::LevelInfo(level))) << level;
    EXPECT_FALSE(s.Has(SaveKeys::kChangeController));
    EXPECT_EQ(s.ReadInt(SaveKeys::kOpenLevel), 0);
    EXPECT_EQ(s.ReadInt(SaveKeys::kDimond), 50);
    EXPECT_EQ(s.ReadText(SaveKeys::kUnlockededCharacter), "1,0,0,0");
    EXPECT_EQ(s.ReadInt(SaveKeys::kSelected), 0);
    EXPECT_EQ(s.ReadText(SaveKeys::kBoosters), "5,5,5,5");
    EXPECT_EQ(s.ReadText(SaveKeys::kMainSettings), "1,1,3");
    EXPECT_EQ(s.ReadInt(SaveKeys::kTotalScore), 0);
    EXPECT_EQ(game.TextAt("StartBlock/Scores/TotalValue"), "00000");
    EXPECT_EQ(game.TextAt("DimondBlock/Wallet/Value"), "50");
    // Open level 0 unlocks card 1 only, so card 2 shows that the old progress of 7 is gone from
    // the panel too.
    EXPECT_TRUE(game.Find(std::string(kUi) + "LevelPanel/Card/Level1")->GetComponent<Button>()->interactable);
    EXPECT_FALSE(game.Find(std::string(kUi) + "LevelPanel/Card/Level2")->GetComponent<Button>()->interactable);
}

TEST(MainMenu, DeleteKeysAloneChangesNothingOnScreenAndWritesNothing)
{
    MenuRun game("en");
    game.store().WriteInt(SaveKeys::kTotalScore, 300);
    ASSERT_TRUE(game.Open());
    // Called by itself, without the menu reload that follows a confirmed reset, so nothing refills
    // the keys or redraws the total.
    game.Run("call Menu MainMenu DeleteKeys");
    EXPECT_FALSE(game.store().Has(SaveKeys::kTotalScore));
    EXPECT_FALSE(game.store().Has(SaveKeys::kDimond));
    EXPECT_EQ(game.TextAt("StartBlock/Scores/TotalValue"), "00300");
    // Gives the running menu a few frames in which it might write the total back; only a new start
    // may do that.
    game.Run("frames 3");
    EXPECT_FALSE(game.store().Has(SaveKeys::kTotalScore));
}

} // namespace
} // namespace ct::test
