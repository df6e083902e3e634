// The level's pause, resume, restart and menu buttons: the time scale, the
// pause panel, the button sounds and which scene loads.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "level/ButtonFunction.h"
#include "level/Components.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/EventList.h"
#include "platform/core/SceneReader.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/TestEngine.h"

namespace ct {
namespace {

/// Builds every scene as one marker object and remembers the names asked for.
class RecordingScenes : public SceneFactory {
public:
    // In the order of the requests, so a test can tell a single load from a repeated one.
    std::vector<std::string> built;
    // Succeeds for any name, so no scene file is needed to follow which scene a button loads.
    bool BuildScene(Scene& scene, const std::string& name, std::string&) override {
        built.push_back(name);
        scene.CreateObject("Marker");
        return true;
    }
    // Prefabs and clones still go through the real reader; only whole scenes are replaced.
    GameObject* BuildPrefab(Scene& scene, const Prefab& prefab, std::string& error) override {
        return reader_.BuildPrefab(scene, prefab, error);
    }
    GameObject* Clone(Scene& scene, const GameObject& original) override { return reader_.Clone(scene, original); }

private:
    SceneReader reader_;
};

// Makes 441 mono samples at 44100 Hz, which is 10 ms of sound. The name is what the device later
// reports as played, so it has to differ between clips that a test tells apart.
std::shared_ptr<AudioClip> Click(const char* name) {
    return AudioClip::FromSamples(std::vector<int16_t>(441, 1000), 1, 44100, name);
}

// Each test gets a small level with a hidden pause panel and a ButtonFunction beside an audio
// source. The plain pointers refer to objects owned by the engine, so they hold only until the
// next SetUp replaces it.
struct ButtonFunctionTest : ::testing::Test {
    std::unique_ptr<Engine> engine = test::MakeBareEngine();
    AudioDevice* device = nullptr;
    RecordingScenes* scenes = nullptr;
    GameObject* panel = nullptr;
    ButtonFunction* buttons = nullptr;

    // Also called from inside a test to begin again, so it makes a new engine and sets every
    // pointer afresh.
    void SetUp() override {
        engine = test::MakeBareEngine();
        std::string error;
        auto d = AudioDevice::Loopback(44100, error, 8);
        ASSERT_TRUE(d) << error;
        // Kept before the engine takes ownership, as the unique_ptr is empty after the move.
        device = d.get();
        engine->AddService(std::move(d));
        InstallPhysics(*engine);
        RegisterPhysicsComponents(engine->types());
        RegisterLevelComponents(engine->types());
        auto factory = std::make_unique<RecordingScenes>();
        scenes = factory.get();
        engine->SetSceneFactory(std::move(factory));
        engine->project().SetScenes({"MainMenu", "Level_0", "Level_1", "Level_2"});

        // The index agrees with the scene list above, where MainMenu is 0, Level_0 is 1 and
        // Level_1 is 2. Restart depends on it to find this scene again.
        Scene& scene = engine->NewEmptyScene("Level_1", 2);
        panel = &scene.CreateObject("PausePanel");
        panel->SetActive(false);
        GameObject& holder = scene.CreateObject("Buttons");
        holder.AddComponent<AudioSource>()->playOnAwake = false;
        buttons = holder.AddComponent<ButtonFunction>();
        buttons->pausePanel = panel;
        buttons->buttonSound = Click("button");
        buttons->pauseSound = Click("resume");
        engine->Frame(1.f / 60.f);  // start: takes the audio source
        // Leaves the list of plays empty, so Played reports only what the test itself causes.
        device->ClearRecentPlays();
    }

    // Clip names of the recent plays, in the order the device lists them.
    std::vector<std::string> Played() const {
        std::vector<std::string> out;
        for (const auto& p : device->recentPlays()) out.push_back(p.clip);
        return out;
    }
    // Invokes the operation by component and method name through an event list, so the names
    // registered for ButtonFunction are tested together with the methods.
    void Call(const char* operation) {
        EventList list;
        list.Add(&buttons->gameObject(), "ButtonFunction", operation);
        list.Invoke();
    }
};

using Clips = std::vector<std::string>;

TEST_F(ButtonFunctionTest, PauseShowsThePanelPlaysTheButtonAndStopsTime) {
    Call("Pause");
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(Played(), (Clips{"button"}));
    EXPECT_EQ(engine->time().TimeScale(), 0.f);

    Call("Resume");
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(Played(), (Clips{"button", "resume"}));
    EXPECT_EQ(engine->time().TimeScale(), 1.f);
}

TEST_F(ButtonFunctionTest, ResumeWithoutPauseRunsAtFullSpeedWithThePanelHidden) {
    // A scale other than 0 or 1 shows that Resume sets full speed rather than keeping or restoring
    // what it found.
    engine->time().SetTimeScale(0.5f);
    Call("Resume");
    EXPECT_EQ(engine->time().TimeScale(), 1.f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(Played(), (Clips{"resume"}));
}

TEST_F(ButtonFunctionTest, PauseFreezesPhysicsAndResumeLetsItGoOn) {
    GameObject& crate = engine->activeScene()->CreateObject("Crate");
    crate.AddComponent<Rigidbody2D>();
    engine->Advance(10);
    float before = crate.transform().position().y;
    ASSERT_LT(before, 0.f) << "the crate falls while the game runs";

    Call("Pause");
    // The comparison after these 120 frames is exact, since with the time scale at 0 not even one
    // physics step may run.
    engine->Advance(120);
    EXPECT_EQ(crate.transform().position().y, before);

    Call("Resume");
    engine->Advance(10);
    EXPECT_LT(crate.transform().position().y, before);
}

TEST_F(ButtonFunctionTest, LeavingAlwaysRunsTheNextSceneAtFullSpeed) {
    struct Row {
        const char* operation;
        const char* wantScene;
        int wantIndex;
    };
    const Row rows[] = {
        {"Restart", "Level_1", 2},  // this scene again, by its build index
        {"MainMenu", "MainMenu", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.operation);
        // A fresh engine for every row, so sounds and requested scenes from the row before don't
        // count.
        SetUp();
        Call("Pause");
        Call(r.operation);
        // One click from Pause and one from the button that leaves.
        EXPECT_EQ(Played(), (Clips{"button", "button"}));
        EXPECT_EQ(engine->time().TimeScale(), 1.f) << "set before the load";
        // The scene is built in the frame after the request, so the time scale is checked on both
        // sides of this frame.
        engine->Frame(1.f / 60.f);
        ASSERT_EQ(scenes->built, (Clips{r.wantScene}));
        EXPECT_EQ(engine->activeScene()->name(), r.wantScene);
        EXPECT_EQ(engine->activeScene()->buildIndex(), r.wantIndex);
        EXPECT_EQ(engine->time().TimeScale(), 1.f);
    }
}

TEST_F(ButtonFunctionTest, TimeNormilizeOnlyRestoresTheTimeScale) {
    Call("Pause");
    // Drops the click made by Pause, so the empty list at the end speaks for TimeNormilize alone.
    device->ClearRecentPlays();
    Call("TimeNormilize");
    EXPECT_EQ(engine->time().TimeScale(), 1.f);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(Played().empty());
}

TEST_F(ButtonFunctionTest, ThePauseKeyOpensAndClosesThePanel) {
    Call("TogglePause");
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(engine->time().TimeScale(), 0.f);
    Call("TogglePause");
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(engine->time().TimeScale(), 1.f);
    EXPECT_EQ(Played(), (Clips{"button", "resume"}));
}

TEST_F(ButtonFunctionTest, OnceLockedThereIsNoPause) {
    GameObject& pauseButton = engine->activeScene()->CreateObject("Pause");
    buttons->pauseButton = &pauseButton;
    Call("LockPause");
    EXPECT_FALSE(pauseButton.activeSelf()) << "the pause button goes";
    // Both ways into the pause have to respect the lock: no panel, no stopped time and no sound.
    for (const char* operation : {"Pause", "TogglePause"}) {
        SCOPED_TRACE(operation);
        Call(operation);
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_EQ(engine->time().TimeScale(), 1.f);
    }
    EXPECT_TRUE(Played().empty());
}

// LockPause has to undo a pause already in force, or the level would stay frozen with no button
// left to resume it.
TEST_F(ButtonFunctionTest, LockingWhilePausedResumes) {
    Call("Pause");
    Call("LockPause");
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(engine->time().TimeScale(), 1.f);
}

TEST_F(ButtonFunctionTest, PlaySoundPlaysTheGivenClipOnce) {
    // Called directly, because this operation takes a clip as its argument.
    buttons->PlaySound(Click("next"));
    EXPECT_EQ(Played(), (Clips{"next"}));
}

} // namespace
} // namespace ct
