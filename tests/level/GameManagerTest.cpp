// The level manager: the character it spawns, the settings it applies, the
// countdown and its label, scores, diamonds, crystals and the sounds it plays.
//
// Each test builds a small level in code the way a scene load does (fields set
// first, then every creation hook), with a loopback sound device so that what
// was played, and at which pitch, can be read back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "level/ButtonFunction.h"
#include "level/Components.h"
#include "level/GameManager.h"
#include "level/PlayerHealth.h"
#include "level/MiniLocalization.h"
#include "platform/audio/AudioAssets.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/physics/Physics.h"
#include "platform/store/SavedData.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Components.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/Components.h"
#include "player/PlayerMoovement.h"
#include "presentation/ChangeAlphaDimond.h"
#include "presentation/Components.h"
#include "services/RequestGoogleReview.h"
#include "support/TestEngine.h"

namespace ct {
namespace {

using Json = nlohmann::json;
using Clips = std::vector<std::string>;

// The frame length that Frame and Run step with. It matches the 60 frames a second that the
// manager sets as its cap.
constexpr float kFrame = 1.f / 60.f;
// Neither white nor close to it, so a label that has turned to the low-time colour can't be
// mistaken for one that kept its default.
const Color kLowTime{1, 0.2f, 0.2f, 1};
const Color kUnlit{0.3f, 0.3f, 0.3f, 0.5f};

// Makes a mono clip at 44100 samples a second with one constant level, so 0.05 seconds gives 2205
// samples. The content doesn't matter to the tests: the name is what the device reports back in
// recentPlays, and what Played and PitchesOf compare.
std::shared_ptr<AudioClip> Clip(const std::string& name, float seconds = 0.05f) {
    return AudioClip::FromSamples(std::vector<int16_t>(size_t(44100 * seconds), 800), 1, 44100, name);
}

/// A character template: one object tagged "Player" with its movement and health.
Template Character(int id, int addTime, int maxHealth) {
    // The number of braces matters here. The JSON library turns a list into an object when each
    // element is a pair starting with a string, and into an array otherwise. The extra layers make
    // "objects" an array of one object and "components" an array of two.
    Json prefab = {{"objects",
                    {{{"id", "hero"},
                      {"name", "Hero" + std::to_string(id)},
                      {"tag", "Player"},
                      {"components",
                       {{{"type", "PlayerMoovement"}, {"fields", {{"addTime", addTime}}}},
                        {{"type", "PlayerHealth"}, {"fields", {{"maxHealth", maxHealth}}}}}}}}}};
    return Template(std::make_shared<const Prefab>(prefab));
}

// Shared level for the manager tests. Tests with a table of rows call SetUp and TearDown
// themselves once a row, inside the calls the framework makes, so that each row gets a new engine
// and store. Both functions therefore have to bear being run again. extraTime and maxHealth are
// not reset by SetUp, so a row that changes one hands it on to the next row.
class GameManagerTest : public ::testing::Test {
protected:
    // Owns the device, and the scenes with their objects live in it too. The raw pointers below
    // are borrowed: they dangle once SetUp assigns a new engine, until SetUp and Build fill them
    // again.
    std::unique_ptr<Engine> engine;
    AudioDevice* device = nullptr;
    Store* store = nullptr;
    Scene* scene = nullptr;

    GameManager* gm = nullptr;
    Text* timeText = nullptr;
    Text* scoreText = nullptr;
    Text* dimondText = nullptr;
    Text* caption = nullptr;
    std::vector<Image*> crystals;
    CanvasGroup* counterGroup = nullptr;
    AudioSource* music = nullptr;
    AudioSource* fruit = nullptr;
    GameObject* controls = nullptr;
    GameObject* transition = nullptr;
    GameObject* timesUp = nullptr;
    std::vector<GameObject*> flags;
    ButtonFunction* buttons = nullptr;

    /// Extra seconds of characters 0..3 (the shop's +15 and +30 for 2 and 3).
    std::vector<int> extraTime{0, 20, 15, 30};
    /// Hit points every character starts with.
    int maxHealth = 3;

    void SetUp() override {
        // The new engine is made before the assignment destroys the old one, so between rows two
        // engines exist for a moment.
        engine = test::MakeBareEngine();
        std::string error;
        auto d = AudioDevice::Loopback(44100, error, 16);
        // A failed assertion leaves only this function. When the framework called it, the test
        // body is skipped, but a row loop that called it by hand carries on with its row.
        ASSERT_TRUE(d) << error;
        // The raw pointer is taken before the move, because the local owner is empty once the
        // engine has taken the device over.
        device = d.get();
        engine->AddService(std::move(d));
        InstallPhysics(*engine);
        // The character templates name their component types as text, so the types, like the
        // "Player" tag, are registered before Build lets the manager spawn a character.
        TypeRegistry& types = engine->types();
        RegisterPhysicsComponents(types);
        RegisterAudioComponents(types);
        RegisterUIComponents(types);
        RegisterLevelComponents(types);
        RegisterPlayerComponents(types);
        RegisterPresentationComponents(types);
        engine->project().AddTag("Player");
        store = &SavedData::Of(*engine);
        // The three parts are music, sound and language id: both on, language 0. A test that needs
        // other settings overwrites this before Build, since the creation hooks apply it.
        store->WriteText("mainsettings", "1,1,0");
        Log::BeginCapture();
    }

    void TearDown() override {
        Log::EndCapture();
        // The access point outlives the test's engine; later tests must not see it.
        GameManager::GM = nullptr;
    }

    /// Builds the level and runs its creation hooks, as a scene load does.
    void Build(int timeToEnd = 100) {
        scene = &engine->NewEmptyScene("Level_0", 1);
        // From here to FinishBuilding the level is only put together. The fields the manager reads
        // in its creation hook must all be set in between.
        scene->BeginBuilding();

        GameObject& manager = scene->CreateObject("GameManager");
        manager.AddComponent<AudioSource>()->playOnAwake = false;
        // The audio source and the translation table sit on the manager's own object. Build never
        // assigns soundsSource or ML: the manager ends up with these two siblings, so moving
        // either to another object would break that.
        MiniLocalization* ml = manager.AddComponent<MiniLocalization>();
        gm = manager.AddComponent<GameManager>();
        gm->timeToEnd = timeToEnd;
        gm->timeLeftColor = kLowTime;
        // The extra times and the hit points are copied into the templates here, so a test has to
        // change extraTime or maxHealth before it calls Build or Begin.
        for (int i = 0; i < 4; ++i) gm->spawnPlayer[size_t(i)] = Character(i, extraTime[size_t(i)], maxHealth);
        GameObject& spawn = scene->CreateObject("SpawnPoint");
        // Away from the origin, so a character left at a default position would fail the spawn
        // check.
        spawn.transform().SetPosition({3, 2, 0});
        gm->spawnPosition = &spawn.transform();

        // The placeholder is no possible countdown text, which lets a test prove that the label
        // was never written.
        timeText = Label("Time", "--");
        scoreText = Label("Score", "0");
        dimondText = Label("Dimonds", "0");
        gm->timeText = timeText;
        gm->scoreText = scoreText;
        gm->dimondText = dimondText;
        crystals.clear();
        for (int i = 0; i < 3; ++i) {
            Image* img = scene->CreateObject("Crystal" + std::to_string(i)).AddComponent<Image>();
            // Starts in a colour of its own, so that an image the manager has lit can be told from
            // one it left alone.
            img->color = kUnlit;
            crystals.push_back(img);
            gm->crystalsImage[size_t(i)] = img;
        }
        GameObject& counter = scene->CreateObject("DimondCounter");
        counterGroup = counter.AddComponent<CanvasGroup>();
        counterGroup->alpha = 0;
        auto* cad = counter.AddComponent<ChangeAlphaDimond>();
        cad->dimondCG = counterGroup;
        gm->cad = cad;

        GameObject& musicObject = scene->CreateObject("Music");
        music = musicObject.AddComponent<AudioSource>();
        music->clip = Clip("theme", 2);
        // Looping keeps isPlaying true beyond the two seconds of the clip, so the check depends on
        // the music setting and not on how long a test has run.
        music->loop = true;
        gm->musicSource = music;
        fruit = scene->CreateObject("FruitSound").AddComponent<AudioSource>();
        fruit->playOnAwake = false;
        gm->fruitSoundSource = fruit;
        gm->fruitSound = Clip("fruit");
        gm->dimondSound = Clip("dimond");
        gm->crystalSound = Clip("crystal");
        gm->bonusSound = Clip("bonus");
        // Shares the clip object with the music source, so ChangeMusic can later be given the
        // level's first clip again and be compared by identity.
        gm->mainClip = music->clip;

        controls = &scene->CreateObject("MobileInput");
        // Hidden at first, so that finding the controls active after Build shows the manager
        // switched them on.
        controls->SetActive(false);
        gm->mobileInput = controls;
        transition = &scene->CreateObject("TransitionOff");
        gm->transitionOff = transition;
        timesUp = &scene->CreateObject("TimesUp");
        timesUp->SetActive(false);
        gm->timesUp = timesUp;

        caption = Label("Caption", "?");
        LocalizeCell cell;
        // A phrase's position is its language id: with language 2 the caption reads "Points". The
        // flag row below uses the same index, and all four flags start hidden so that exactly one
        // should show afterwards.
        cell.localizeFrazes = {"Score", "Очки", "Points", "Punkte"};
        cell.fieldToLocalize = caption;
        ml->localizeCell.push_back(cell);
        LocalizeGameObjectCell flagRow;
        flags.clear();
        for (int i = 0; i < 4; ++i) {
            GameObject& f = scene->CreateObject("Flag" + std::to_string(i));
            f.SetActive(false);
            flagRow.localizeObject[size_t(i)] = &f;
            flags.push_back(&f);
        }
        ml->localizeGameObjectCells.push_back(flagRow);

        GameObject& pauseButtons = scene->CreateObject("ButtonFunction");
        // The buttons play through a source of their own, which is why the manager's sound setting
        // does not silence them.
        pauseButtons.AddComponent<AudioSource>()->playOnAwake = false;
        buttons = pauseButtons.AddComponent<ButtonFunction>();
        buttons->buttonSound = Clip("button");
        buttons->pauseSound = Clip("resume");

        scene->FinishBuilding();
        // Runs the creation hooks, which spawn the character, add its extra time, apply the
        // settings and set GameManager::GM. The start hooks and the first countdown tick wait for
        // the first frame, so a test that calls Build alone sees the budget before any tick.
        scene->RunCreationAll();
    }

    Text* Label(const std::string& name, const std::string& text) {
        Text* t = scene->CreateObject(name).AddComponent<Text>();
        t->text = text;
        return t;
    }

    /// The first frame: start hooks run and the countdown's first tick with them.
    void Begin(int timeToEnd = 100) {
        // After this the countdown already stands one below the budget: Begin(100) leaves 99. The
        // plays are cleared at the end so that the music and the diamond sound of the level's
        // start don't show up in later checks.
        Build(timeToEnd);
        engine->Frame(kFrame);
        device->ClearRecentPlays();
    }
    void Run(float seconds) { engine->AdvanceSeconds(seconds, kFrame); }

    Clips Played() const {
        Clips out;
        for (const auto& p : device->recentPlays()) out.push_back(p.clip);
        return out;
    }
    std::vector<float> PitchesOf(const std::string& clip) const {
        std::vector<float> out;
        for (const auto& p : device->recentPlays())
            if (p.clip == clip) out.push_back(p.pitch);
        return out;
    }
    // Counts lines equal to the whole text, unlike CapturedContains, which the tests use with
    // fragments of a line. The count covers everything captured so far, so a repeated event shows
    // as 2.
    int LogCount(const std::string& line) const {
        int n = 0;
        for (const LogLine& l : Log::Captured())
            if (l.text == line) ++n;
        return n;
    }
};

// ---- Creation: the character, the frame cap, the settings ----

TEST_F(GameManagerTest, SpawnsTheSelectedCharacterAtTheSpawnPoint) {
    struct Row {
        int selected;  // -100: key absent
        const char* wantName;
        int wantBudget;
        bool warns;
    };
    // Character 1 brings 20 seconds, so 100 becomes 120, and character 3 brings 30, giving 130.
    // The values 7 and -1 lie outside the four templates: character 0 is spawned instead and a
    // warning is logged, while a missing key gives character 0 silently.
    const Row rows[] = {
        {-100, "Hero0", 100, false}, {0, "Hero0", 100, false}, {1, "Hero1", 120, false},
        {3, "Hero3", 130, false},    {7, "Hero0", 100, true},  {-1, "Hero0", 100, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "selected " << r.selected);
        SetUp();
        if (r.selected != -100) store->WriteInt("selected", r.selected);
        // Set to something other than 60 first, so the 60 read back below must come from the
        // manager.
        engine->time().SetTargetFrameRate(30);
        Build(100);
        ASSERT_EQ(GameManager::GM, gm);
        ASSERT_NE(gm->activePlayer, nullptr);
        EXPECT_EQ(gm->activePlayer->name, r.wantName);
        EXPECT_TRUE(gm->activePlayer->CompareTag("Player"));
        EXPECT_EQ(gm->activePlayer->transform().position(), (Vector3{3, 2, 0}));
        EXPECT_EQ(gm->pm.get(), gm->activePlayer->GetComponent<PlayerMoovement>());
        EXPECT_EQ(gm->timeToEnd, r.wantBudget) << "the character's extra time joins the budget";
        EXPECT_EQ(engine->time().TargetFrameRate(), 60);
        EXPECT_TRUE(controls->activeSelf()) << "the touch controls are shown";
        EXPECT_EQ(Log::CapturedContains("has no character template"), r.warns);
        if (r.selected != -100) {
            EXPECT_EQ(store->ReadInt("selected"), r.selected) << "nothing is written back";
        }
        TearDown();
    }
}

TEST_F(GameManagerTest, AppliesTheSavedMusicSoundAndLanguage) {
    struct Row {
        const char* saved;  // null: key absent
        bool music, sound;
        int language;
        bool warns;
    };
    const Row rows[] = {
        {"1,1,0", true, true, 0, false},  {"1,1,2", true, true, 2, false}, {"0,1,1", false, true, 1, false},
        {"1,0,3", true, false, 3, false}, {"0,0,2", false, false, 2, false},
        // Damaged values: reported, played with everything on in language 0, left as they are.
        {nullptr, true, true, 0, true},   {"", true, true, 0, true},       {"0,0", true, true, 0, true},
        {"1,1,7", true, true, 0, true},   {"1,1,x", true, true, 0, true},  {"0,0,1,1", true, true, 0, true},
        {"1,1,-1", true, true, 0, true},
    };
    // Indexed by language id, in the same order as the caption row that Build adds. A damaged
    // value is rejected as a whole: "0,0,1,1" starts with music off, yet the music plays.
    const char* captions[] = {"Score", "Очки", "Points", "Punkte"};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.saved ? r.saved : "(absent)");
        SetUp();
        // SetUp has already stored a good value, so the row for a missing key has to delete it.
        if (r.saved)
            store->WriteText("mainsettings", r.saved);
        else
            store->Delete("mainsettings");
        Build();
        EXPECT_EQ(music->isPlaying(), r.music);
        EXPECT_EQ(gm->isSound, r.sound);
        EXPECT_EQ(gm->languageId, r.language);
        EXPECT_EQ(caption->text, captions[r.language]);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(flags[size_t(i)]->activeSelf(), i == r.language) << "flag " << i;
        EXPECT_EQ(Log::CapturedContains("\"mainsettings\""), r.warns);
        if (r.saved) {
            EXPECT_EQ(store->ReadText("mainsettings"), r.saved) << "a bad value is kept for the menu to mend";
        } else {
            EXPECT_FALSE(store->Has("mainsettings"));
        }
        TearDown();
    }
}

// ---- The countdown ----

TEST(GameManagerTimeText, MinutesColonSecondsWithoutLeadingZeros) {
    struct Row {
        int seconds;
        const char* separator;
        const char* want;
    };
    // Whole minutes come first, then the remainder unpadded: 65 is 1 minute and 5 seconds, so
    // "1:5", and 600 gives "10:0". The separator is put in as given, so 129 with ": " reads "2:
    // 9".
    const Row rows[] = {
        {75, ":", "1:15"}, {65, ":", "1:5"}, {99, ":", "1:39"}, {30, ":", "0:30"},
        {0, ":", "0:0"},   {600, ":", "10:0"}, {54, ": ", "0: 54"}, {129, ": ", "2: 9"},
    };
    for (const Row& r : rows) EXPECT_EQ(GameManager::TimeText(r.seconds, r.separator), r.want) << r.seconds;
}

TEST_F(GameManagerTest, TheFirstTickRunsOnTheFirstFrame) {
    struct Row {
        int budget;
        int selected;
        int wantStart;
        const char* wantLabel;
        bool lowTime;
    };
    // The label shows the budget after one tick. 100 plus 20 extra is 120, which ticks to 119 and
    // reads "1:59". The low-time colour begins at 30 inclusive: a budget of 31 ticks to 30 and
    // turns, while 32 ticks to 31 and stays white.
    const Row rows[] = {
        {100, 1, 120, "1:59", false},  // 20 extra seconds from the character
        {100, 0, 100, "1:39", false}, {61, 0, 61, "1:0", false}, {66, 0, 66, "1:5", false},
        {32, 0, 32, "0:31", false},   {31, 0, 31, "0:30", true}, {45, 2, 60, "0:59", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "budget " << r.budget << ", character " << r.selected);
        SetUp();
        // Must come before Begin, because the character is chosen in the creation hook.
        store->WriteInt("selected", r.selected);
        Begin(r.budget);
        EXPECT_EQ(gm->startTime, r.wantStart);
        EXPECT_EQ(gm->StartTime(), r.wantStart);
        EXPECT_EQ(gm->timeToEnd, r.wantStart - 1);
        EXPECT_EQ(timeText->text, r.wantLabel);
        EXPECT_EQ(timeText->color, r.lowTime ? kLowTime : Color::White());
        TearDown();
    }
}

TEST_F(GameManagerTest, TicksOnceASecondAndTurnsToTheLowTimeColourAtThirty) {
    // The first frame takes 33 to 32. The next ticks fall at about 1 and 2 seconds, so the checks
    // at 0.9, 1.1 and 2.1 seconds stay clear of the exact moment. Five more seconds take 30 to 25.
    Begin(33);
    EXPECT_EQ(timeText->text, "0:32");
    Run(0.9f);
    EXPECT_EQ(timeText->text, "0:32");
    Run(0.2f);
    EXPECT_EQ(timeText->text, "0:31");
    EXPECT_EQ(timeText->color, Color::White());
    Run(1.f);
    EXPECT_EQ(timeText->text, "0:30");
    EXPECT_EQ(timeText->color, kLowTime);
    Run(5.f);
    EXPECT_EQ(gm->timeToEnd, 25);
    EXPECT_EQ(gm->startTime, 33) << "the budget does not shrink";
}

TEST_F(GameManagerTest, HidesTheEntryTransitionOneSecondIn) {
    Begin(100);
    EXPECT_TRUE(transition->activeSelf());
    Run(0.9f);
    EXPECT_TRUE(transition->activeSelf());
    EXPECT_FALSE(gm->offTransition);
    Run(0.2f);
    EXPECT_FALSE(transition->activeSelf());
    EXPECT_TRUE(gm->offTransition);
    // Shown again by hand to prove that the later ticks leave the transition alone once
    // offTransition is set.
    transition->SetActive(true);
    Run(3.f);
    EXPECT_TRUE(transition->activeSelf()) << "only once";
}

TEST_F(GameManagerTest, ABudgetOfZeroOrLessNeverTicksNorTimesOut) {
    // The countdown does not even start for these budgets, so startTime keeps the raw value, -5
    // included, and the entry transition, which otherwise goes after a second, stays visible.
    for (int budget : {0, -5}) {
        SCOPED_TRACE(budget);
        SetUp();
        Begin(budget);
        Run(3.f);
        EXPECT_EQ(timeText->text, "--") << "the label is never written";
        EXPECT_EQ(gm->timeToEnd, budget);
        EXPECT_EQ(gm->startTime, budget);
        EXPECT_EQ(LogCount("Deth time"), 0);
        EXPECT_TRUE(transition->activeSelf());
        TearDown();
    }
}

TEST_F(GameManagerTest, RunningOutStopsTheCountdownForGood) {
    // The ticks give 2 on the first frame, 1 after about one second and 0 after about two.
    // Reaching 0 logs the line and shows the message in the same tick that writes "0:0".
    Begin(3);
    EXPECT_EQ(timeText->text, "0:2");
    Run(1.1f);
    EXPECT_EQ(LogCount("Deth time"), 0);
    EXPECT_FALSE(timesUp->activeSelf());
    Run(1.f);
    EXPECT_EQ(timeText->text, "0:0");
    EXPECT_EQ(LogCount("Deth time"), 1);
    EXPECT_TRUE(timesUp->activeSelf()) << "the player is told";
    Run(2.f);
    EXPECT_FALSE(timesUp->activeSelf()) << "for a short while";
    // Long enough for several more ticks, so a countdown that had kept going would show a negative
    // time or a second log line.
    Run(5.f);
    EXPECT_EQ(gm->timeToEnd, 0);
    EXPECT_EQ(timeText->text, "0:0");
    EXPECT_EQ(LogCount("Deth time"), 1);
    EXPECT_EQ(timeText->color, kLowTime);
}

TEST_F(GameManagerTest, RunningOutCostsTheCharacterThreeHitPoints) {
    struct Row {
        const char* what;
        int maxHealth;
        bool shield;
        bool hurtJustBefore;
        int wantHealth;
    };
    // Running out deals 3 points: 3 of 3 leaves 0, and 5 leaves 2. A shield takes the whole blow.
    // In the last row the single point lost just before makes it 2, and the character is still
    // untouchable when the time runs out, so it stays 2.
    const Row rows[] = {
        {"three of three: dead", 3, false, false, 0},
        {"five: survives", 5, false, false, 2},
        {"shielded: survives", 3, true, false, 3},
        {"just hurt: still untouchable", 3, false, true, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        SetUp();
        // Set in each row before Begin, as the value goes into the character template while the
        // level is built.
        maxHealth = r.maxHealth;
        store->WriteInt("dimond", 7);
        Begin(4);
        gm->AddDimond(5);
        auto* health = gm->activePlayer->GetComponent<PlayerHealth>();
        ASSERT_NE(health, nullptr);
        health->shield = r.shield;
        // A budget of 4 stands at 3 after the first frame and at 1 after 2.8 seconds. The next 0.3
        // seconds cross the last tick, so damage dealt here comes at most 0.3 seconds before the
        // time-out.
        Run(2.8f);
        if (r.hurtJustBefore) health->TakeDamage(1);
        ASSERT_EQ(LogCount("Deth time"), 0);
        Run(0.3f);
        EXPECT_EQ(LogCount("Deth time"), 1);
        EXPECT_EQ(timeText->text, "0:0");
        EXPECT_EQ(health->currentHealth, r.wantHealth);
        // The wallet starts at 7 and 5 are picked up, so a death stores 12 and a survivor leaves 7
        // in the store.
        EXPECT_EQ(store->ReadInt("dimond"), r.wantHealth == 0 ? 12 : 7)
            << "only a death stores the diamonds picked up";
        Run(1.f);
        EXPECT_EQ(LogCount("Deth time"), 1) << "the countdown stays stopped";
        EXPECT_EQ(gm->timeToEnd, 0);
        TearDown();
    }
}

TEST_F(GameManagerTest, AddTimeRestartsTheCountdownWithASpacedLabel) {
    struct Row {
        int left, add;
        const char* wantSpaced;
        const char* wantNext;
        bool lowAfter;
    };
    // The added time goes in first and the restarted countdown then takes its tick: 45 + 10 - 1 =
    // 54. The colour follows the new value, so 25 + 10 - 1 = 34 is white again while 20 + 5 - 1 =
    // 24 is still low.
    const Row rows[] = {
        {45, 10, "0: 54", "0:53", false},
        {25, 10, "0: 34", "0:33", false},  // back above 30: white on that same call
        {20, 5, "0: 24", "0:23", true},
        {70, 60, "2: 9", "2:8", false},
        {100, 1, "1: 40", "1:39", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.left << " s left, +" << r.add);
        SetUp();
        // One second more than the row asks for, because the first frame uses one up.
        Begin(r.left + 1);
        ASSERT_EQ(gm->timeToEnd, r.left);
        // Leaves the old countdown half a second from its next tick. If AddTime kept that pending
        // tick, the label would change within the 0.9 seconds run below. The new countdown ticks a
        // full second after the call, and that ordinary tick drops the space again.
        Run(0.5f);
        gm->AddTime(r.add);
        EXPECT_EQ(timeText->text, r.wantSpaced);
        EXPECT_EQ(gm->timeToEnd, r.left + r.add - 1) << "the restarted countdown ticks at once";
        EXPECT_EQ(gm->startTime, r.left + 1 + r.add);
        EXPECT_EQ(timeText->color, r.lowAfter ? kLowTime : Color::White());
        EXPECT_EQ(Played(), (Clips{"bonus"}));
        Run(0.9f);
        EXPECT_EQ(timeText->text, r.wantSpaced) << "the dropped pending second does not tick";
        Run(0.2f);
        EXPECT_EQ(timeText->text, r.wantNext);
        TearDown();
    }
}

TEST_F(GameManagerTest, StopTimeFreezesTheCountdownUntilAddTime) {
    Begin(100);
    gm->StopTime();
    Run(4.f);
    EXPECT_EQ(gm->timeToEnd, 99);
    // The stopped countdown kept 99, so AddTime gives 99 + 5 - 1 = 103, and two ticks in the next
    // 2.1 seconds leave 101.
    gm->AddTime(5);
    EXPECT_EQ(gm->timeToEnd, 103);
    Run(2.1f);
    EXPECT_EQ(gm->timeToEnd, 101);
}

TEST_F(GameManagerTest, PauseFreezesTheCountdown) {
    Begin(100);
    // Stops halfway through a second. The half already elapsed survives the pause, so 0.6 seconds
    // after resuming are enough for the next tick; a restarted second would need a whole one.
    Run(1.5f);
    ASSERT_EQ(gm->timeToEnd, 98);
    buttons->Pause();
    Run(10.f);
    EXPECT_EQ(gm->timeToEnd, 98);
    EXPECT_EQ(timeText->text, "1:38");
    buttons->Resume();
    Run(0.6f);
    EXPECT_EQ(gm->timeToEnd, 97) << "the second that was running when paused finishes";
}

// ---- Scores and sounds ----

TEST_F(GameManagerTest, ScoresAddDoubledWhileTheDoublerRuns) {
    struct Row {
        bool doubler, enemy;
        int amount, want;
    };
    const Row rows[] = {
        {false, false, 10, 10}, {true, false, 10, 20}, {false, true, 7, 7},
        {true, true, 7, 14},    {true, false, 0, 0},   {true, true, 150, 300},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << (r.enemy ? "enemy " : "fruit ") << r.amount << (r.doubler ? " doubled" : ""));
        SetUp();
        Begin();
        // Scored before the doubler is set, to show that only the new amount doubles and not the
        // total: 5 + 2 * 10 = 25.
        gm->AddScore(5);
        gm->doubler = r.doubler;
        // Drops the fruit sound of the 5 points above, so that the check sees just the call under
        // test.
        device->ClearRecentPlays();
        if (r.enemy)
            gm->AddScoreForEnemy(r.amount);
        else
            gm->AddScore(r.amount);
        EXPECT_EQ(gm->totalScore, 5 + r.want);
        EXPECT_EQ(gm->Score(), 5 + r.want);
        EXPECT_EQ(scoreText->text, std::to_string(5 + r.want));
        EXPECT_EQ(Played(), r.enemy ? Clips{} : Clips{"fruit"}) << "only fruit scores play the fruit sound";
        TearDown();
    }
}

TEST_F(GameManagerTest, FruitPitchRisesWithinTheChainWindow) {
    struct Row {
        const char* what;
        std::vector<float> gaps;  // seconds before each pick-up after the first
        std::vector<float> want;
    };
    // The first two pick-ups play at pitch 1, and each further one within the window adds 0.1. A
    // gap of 0.5 seconds keeps the chain and 0.8 breaks it; after a break the count starts over,
    // so the next two play at 1 again. In the last row eleven short gaps make twelve pick-ups,
    // ending at 1 + 10 * 0.1 = 2.
    const Row rows[] = {
        {"steady chain", {0.5f, 0.5f, 0.5f, 0.5f}, {1, 1, 1.1f, 1.2f, 1.3f}},
        {"a long gap starts again", {0.5f, 0.8f, 0.5f, 0.5f}, {1, 1, 1, 1, 1.1f}},
        {"a gap after the third", {0.3f, 0.3f, 0.9f, 0.3f}, {1, 1, 1.1f, 1, 1}},
        {"no upper bound", std::vector<float>(11, 0.1f), {1, 1, 1.1f, 1.2f, 1.3f, 1.4f, 1.5f, 1.6f, 1.7f, 1.8f, 1.9f, 2}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        SetUp();
        Begin();
        Run(1.f);  // well past the window of the level's start
        gm->AddScore(10);
        for (float gap : r.gaps) {
            Run(gap);
            gm->AddScore(10);
        }
        std::vector<float> got = PitchesOf("fruit");
        ASSERT_EQ(got.size(), r.want.size());
        // Compared with a tolerance, since tenths have no exact float value and adding them up
        // drifts slightly.
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], r.want[i], 1e-4f) << "pick-up " << i;
        TearDown();
    }
}

TEST_F(GameManagerTest, SoundOffSilencesTheManagerButNotTheButtons) {
    // Replaces the settings SetUp stored: music on, sound off, language 0. Only the sounds are
    // muted; the score, diamonds and crystals below must still count and reach their labels.
    store->WriteText("mainsettings", "1,0,0");
    Begin();
    gm->AddScore(10);
    gm->AddDimond(2);
    gm->AddCrystatls();
    gm->PlaySound(Clip("jump"));
    gm->AddTime(5);
    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(gm->totalScore, 10);
    EXPECT_EQ(scoreText->text, "10");
    EXPECT_EQ(gm->dimondAmount, 2);
    EXPECT_EQ(dimondText->text, "2");
    EXPECT_EQ(crystals[0]->color, Color(255, 255, 255, 255));
    buttons->Pause();
    buttons->Resume();
    EXPECT_EQ(Played(), (Clips{"button", "resume"}));
}

TEST_F(GameManagerTest, ChangeMusicPlaysTheNewClipOnlyWithMusicOn) {
    for (const char* settings : {"1,1,0", "0,1,0"}) {
        SCOPED_TRACE(settings);
        SetUp();
        store->WriteText("mainsettings", settings);
        Begin();
        // The first character is the music flag. ChangeMusic swaps the clip in either case, and
        // the flag decides only whether it plays.
        bool musicOn = settings[0] == '1';
        auto boss = Clip("boss", 2);
        gm->ChangeMusic(boss);
        EXPECT_EQ(music->clip, boss);
        EXPECT_EQ(music->isPlaying(), musicOn);
        gm->ChangeMusic(gm->mainClip);
        EXPECT_EQ(music->clip, gm->mainClip);
        EXPECT_EQ(music->isPlaying(), musicOn);
        TearDown();
    }
}

// ---- Diamonds and crystals ----

TEST_F(GameManagerTest, TheWalletLoadsOnStartAndIsStoredOnlyBySaveDimond) {
    store->WriteInt("dimond", 40);
    // Build instead of Begin, because Begin clears the recorded plays after the first frame and
    // would lose the diamond sound checked here.
    Build();
    device->ClearRecentPlays();  // the music that starts with the scene
    engine->Frame(kFrame);
    EXPECT_EQ(gm->dimondAmount, 40);
    EXPECT_EQ(gm->Dimond(), 40);
    EXPECT_EQ(dimondText->text, "40");
    EXPECT_EQ(Played(), (Clips{"dimond"})) << "the level begins with the diamond sound";
    Run(0.3f);
    EXPECT_GT(counterGroup->alpha, 0.f) << "and a flash of the counter";

    gm->AddDimond(3);
    EXPECT_EQ(gm->dimondAmount, 43);
    EXPECT_EQ(dimondText->text, "43");
    EXPECT_EQ(store->ReadInt("dimond"), 40) << "picked up, not stored";
    // AddDimond changes only the amount in memory and its label. The store is written by this
    // call, which puts down the full amount, 40 + 3.
    gm->SaveDimond();
    EXPECT_EQ(store->ReadInt("dimond"), 43);
}

TEST_F(GameManagerTest, AnAbsentWalletStartsAtZero) {
    Begin();
    EXPECT_EQ(gm->dimondAmount, 0);
    EXPECT_EQ(dimondText->text, "0");
    // A missing wallet reads as 0, and starting the level must not create the key.
    EXPECT_FALSE(store->Has("dimond"));
}

TEST_F(GameManagerTest, AddDimondFlashesTheCounter) {
    Begin();
    // Lets the flash from the level's start fade out, so that any later alpha comes from
    // AddDimond.
    Run(3.f);
    ASSERT_EQ(counterGroup->alpha, 0.f);
    gm->AddDimond(1);
    // The call only begins the fade. The alpha moves as frames pass, so it is still 0 right after
    // the call.
    EXPECT_EQ(counterGroup->alpha, 0.f);
    Run(0.5f);
    EXPECT_GT(counterGroup->alpha, 0.2f);
    Run(2.f);
    EXPECT_EQ(counterGroup->alpha, 0.f) << "and fades it out again";
}

TEST_F(GameManagerTest, CrystalsLightTheirImagesInOrderUpToTheLast) {
    Begin();
    // One pick more than there are images. The fourth leaves the amount at 3 and lights nothing
    // further, yet still plays its sound, hence four plays at the end.
    for (int pick = 1; pick <= 4; ++pick) {
        gm->AddCrystatls();
        int lit = std::min(pick, 3);
        EXPECT_EQ(gm->crystalAmount, lit) << "pick " << pick;
        EXPECT_EQ(gm->Crystal(), lit);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(crystals[size_t(i)]->color, i < lit ? Color(255, 255, 255, 255) : kUnlit)
                << "pick " << pick << ", image " << i;
    }
    EXPECT_EQ(Played(), (Clips{"crystal", "crystal", "crystal", "crystal"}));
}

TEST_F(GameManagerTest, PlaySoundUsesTheManagersOwnSource) {
    Begin();
    gm->PlaySound(Clip("jump"));
    ASSERT_EQ(device->recentPlays().size(), 1u);
    // The device records which source played, which tells the manager's own source from the fruit
    // and music sources.
    EXPECT_EQ(device->recentPlays()[0].owner, gm->soundsSource->InstanceId());
    EXPECT_EQ(gm->soundsSource.get(), gm->GetComponent<AudioSource>());
    EXPECT_EQ(gm->ML.get(), gm->GetComponent<MiniLocalization>());
}

TEST_F(GameManagerTest, TheReviewIsRequestedOnlyThroughAPrompt) {
    Begin();
    gm->RequestGameReview();
    EXPECT_EQ(LogCount("request"), 0) << "a level without a prompt asks nothing";
    // Build leaves RGR unset, so the first request had no prompt to go through. Attached now, the
    // prompt logs one line for the second request.
    gm->RGR = scene->CreateObject("Review").AddComponent<RequestGoogleReview>();
    gm->RequestGameReview();
    EXPECT_EQ(LogCount("request"), 1);
}

} // namespace
} // namespace ct
