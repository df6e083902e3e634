// Play, Stop, Pause and the source's life: scene load, hiding, disabling, freeing.
#include <gtest/gtest.h>

#include "AudioTestKit.h"
#include "platform/core/Log.h"

namespace ct {
namespace {

using namespace audiotest;

TEST_F(LoopbackTest, StopSilencesTheClipAndTheOneShots) {
    AudioSource* src = MakeSource();
    src->clip = Sine(440, 2.0);
    src->loop = true;
    src->Play();
    // A looping clip and a long one-shot: neither would end by itself within this test, so the
    // silence below must come from Stop.
    src->PlayOneShot(Sine(660, 2.0));
    Render(0.1);
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
    // Throws away the first moment after the change so that the peak is taken from settled output.
    Render(0.01);
    EXPECT_LT(Peak(Render(0.2)), kSilence);
    EXPECT_EQ(device->ActiveOneShots(), 0);
}

TEST_F(LoopbackTest, StopLeavesOtherSourcesPlaying) {
    AudioSource* a = MakeSource("a");
    AudioSource* b = MakeSource("b");
    a->PlayOneShot(Sine(440, 2.0));
    b->PlayOneShot(Sine(660, 2.0));
    // Stopped before anything was rendered, so the 440 Hz tone should not appear in the output at
    // all.
    a->Stop();
    Render(0.05);
    std::vector<float> out = Render(0.3);
    EXPECT_LT(ToneAmplitude(out, 440), 0.003);
    EXPECT_GT(ToneAmplitude(out, 660), 0.05);
}

TEST_F(LoopbackTest, PauseHoldsThePlaceAndUnPauseGoesOn) {
    AudioSource* src = MakeSource();
    src->clip = Sine(440, 0.3);
    src->Play();
    Render(0.2);
    src->Pause();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_TRUE(src->isPaused());
    Render(0.01);
    // Half a second is longer than the whole clip. If the pause let it run on, nothing would be
    // left to resume.
    EXPECT_LT(Peak(Render(0.5)), kSilence);
    src->UnPause();
    EXPECT_TRUE(src->isPlaying());
    Render(0.05);
    EXPECT_TRUE(src->isPlaying()) << "0.25 s of a 0.3 s clip played so far";
    // Brings the played time to 0.35 s, past the clip's 0.3 s. Had UnPause restarted the clip,
    // only 0.15 s would have been played and it would still be going.
    Render(0.1);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(LoopbackTest, PlayRestartsFromTheStart) {
    AudioSource* src = MakeSource();
    src->clip = Sine(440, 0.3);
    src->Play();
    Render(0.2);
    // Without a restart the two renders would add up to 0.4 s and the 0.3 s clip would have ended.
    src->Play();
    Render(0.2);
    EXPECT_TRUE(src->isPlaying()) << "restarted at 0.2 s, so 0.1 s remain";
}

TEST_F(LoopbackTest, SetClipStopsTheOldClipWithoutStartingTheNew) {
    AudioSource* src = MakeSource();
    src->clip = Sine(440, 2.0);
    src->Play();
    src->SetClip(Sine(660, 2.0));
    // Checked with no frame in between: SetClip stops the old clip at once, unlike a plain
    // assignment to the field.
    EXPECT_FALSE(src->isPlaying());
    src->Play();
    Render(0.05);
    std::vector<float> out = Render(0.3);
    EXPECT_GT(ToneAmplitude(out, 660), 0.05);
    EXPECT_LT(ToneAmplitude(out, 440), 0.003);
}

TEST_F(LoopbackTest, ReplacingTheClipFieldStopsTheOldClipByTheNextFrame) {
    AudioSource* src = MakeSource();
    src->clip = Sine(440, 2.0);
    src->Play();
    src->clip = Sine(660, 2.0);
    // Assigning the field runs no code of the source, so the swap is noticed when the source is
    // next updated.
    engine->Frame(1.f / 60.f);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(LoopbackTest, HidingTheObjectStopsItsSound) {
    AudioSource* src = MakeSource();
    src->clip = Sine(440, 2.0);
    src->Play();
    src->PlayOneShot(Sine(660, 2.0));
    // Takes effect inside the call; no frame runs before the check.
    src->gameObject().SetActive(false);
    EXPECT_FALSE(src->isPlaying());
    Render(0.01);
    EXPECT_LT(Peak(Render(0.2)), kSilence);
}

TEST_F(LoopbackTest, HidingAParentStopsTheSoundOfItsChildren) {
    GameObject& parent = engine->activeScene()->CreateObject("parent");
    GameObject& child = engine->activeScene()->CreateObject("child", &parent.transform());
    auto* src = child.AddComponent<AudioSource>();
    src->clip = Sine(440, 2.0);
    src->Play();
    // The source sits on the child, whose own active flag is not touched, so the stop has to come
    // down from the parent.
    parent.SetActive(false);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(LoopbackTest, DisablingTheSourceStopsItsSound) {
    AudioSource* src = MakeSource();
    src->clip = Sine(440, 2.0);
    src->Play();
    src->SetEnabled(false);
    EXPECT_FALSE(src->isPlaying());
    Render(0.01);
    EXPECT_LT(Peak(Render(0.1)), kSilence);
}

TEST_F(LoopbackTest, ADisabledOrHiddenSourceRefusesToPlayAndSaysSo) {
    AudioSource* src = MakeSource();
    src->clip = Sine(440, 2.0);
    src->SetEnabled(false);
    // The capture spans both refused calls, because the message is part of what is checked: a
    // refusal must name the object.
    Log::BeginCapture();
    src->Play();
    src->PlayOneShot(Sine(660, 1.0));
    Log::EndCapture();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(device->ActiveOneShots(), 0);
    EXPECT_TRUE(Log::CapturedContains("\"speaker\" is disabled or hidden"));
}

TEST_F(LoopbackTest, AFreedSourceStopsItsSound) {
    AudioSource* src = MakeSource();
    src->clip = Sine(440, 2.0);
    src->loop = true;
    src->Play();
    src->PlayOneShot(Sine(660, 2.0));
    Render(0.05);
    // Proves that there was sound to begin with; otherwise the silence check at the end would pass
    // for a source that never played.
    ASSERT_GT(Peak(Render(0.05)), 0.05f);
    engine->activeScene()->Destroy(&src->gameObject());
    engine->Frame(1.f / 60.f);  // freed at the end of this frame
    // src points to a freed object from here on, so the test looks the object up by name and asks
    // the device about the sound.
    ASSERT_EQ(engine->activeScene()->Find("speaker"), nullptr);
    Render(0.01);
    EXPECT_LT(Peak(Render(0.2)), kSilence);
    EXPECT_EQ(device->ActiveOneShots(), 0);
}

TEST_F(LoopbackTest, ARemovedSourceComponentStopsItsSound) {
    AudioSource* src = MakeSource();
    src->clip = Sine(440, 2.0);
    src->Play();
    // Taken while the component still exists, because src must not be used once the frame has
    // freed it. The object itself stays alive.
    GameObject& o = src->gameObject();
    engine->activeScene()->Destroy(src);
    engine->Frame(1.f / 60.f);
    ASSERT_EQ(o.GetComponent<AudioSource>(), nullptr);
    Render(0.01);
    EXPECT_LT(Peak(Render(0.1)), kSilence);
}

TEST_F(LoopbackTest, ASceneChangeStopsEverySound) {
    AudioSource* src = MakeSource();
    src->clip = Sine(440, 2.0);
    src->Play();
    src->PlayOneShot(Sine(660, 2.0));
    // The checks after this listen to the mix and do not touch src, which belonged to the scene
    // that was replaced.
    engine->NewEmptyScene("Next");
    Render(0.01);
    EXPECT_LT(Peak(Render(0.1)), kSilence);
}

TEST_F(LoopbackTest, SoundKeepsPlayingWhileTheGameIsPaused) {
    AudioSource* src = MakeSource();
    src->clip = Sine(440, 2.0);
    src->Play();
    engine->time().SetTimeScale(0);
    // Engine time moves on, but the loopback device mixes only on Render, so the clip has used up
    // none of its 2 s and must not have been paused by the zero time scale.
    engine->Advance(10);
    EXPECT_TRUE(src->isPlaying());
    Render(0.05);
    EXPECT_GT(Peak(Render(0.1)), 0.05f);
}

TEST_F(LoopbackTest, TheDeviceRemembersWhatWasPlayedWithWhichPitch) {
    AudioSource* src = MakeSource();
    auto fruit = Sine(880, 0.1);
    // The pitch is changed between calls without a frame, so each play must record the value the
    // field had at that call.
    for (float p : {1.f, 1.f, 1.1f, 1.2f}) {
        src->pitch = p;
        src->PlayOneShot(fruit);
    }
    // Oldest first: index 2 is the play at 1.1 and index 3 the one at 1.2.
    const auto& plays = device->recentPlays();
    ASSERT_EQ(plays.size(), 4u);
    EXPECT_FLOAT_EQ(plays[2].pitch, 1.1f);
    EXPECT_FLOAT_EQ(plays[3].pitch, 1.2f);
    EXPECT_TRUE(plays[3].oneShot);
    EXPECT_EQ(plays[3].clip, "sine880");
    EXPECT_EQ(plays[3].owner, src->InstanceId());
}

// playOnAwake, and a manager that silences a source during the same scene load.
class Silencer : public Behaviour {
public:
    // Must be set before the creation hooks run, since OnCreate uses it without a null check.
    AudioSource* target = nullptr;
    void OnCreate() override { target->Stop(); }
};

// One way to load a scene with a source in it, and whether the source should be playing after the
// first frame.
struct AwakeCase {
    const char* name;
    bool playOnAwake;
    bool enabled;
    bool silencerFirst;  // the manager's creation hook runs before the source's
    // The second manager's hook runs after the source's, so it stops a start that has already been
    // made or requested.
    bool silencerAfter;
    bool expectPlaying;
};

void PrintTo(const AwakeCase& c, std::ostream* os) { *os << c.name; }

class PlayOnAwake : public LoopbackTest, public ::testing::WithParamInterface<AwakeCase> {};

TEST_P(PlayOnAwake, DecidesWhetherTheSceneStartsWithSound) {
    const AwakeCase c = GetParam();
    Scene& scene = engine->NewEmptyScene("Level");
    scene.BeginBuilding();
    // Creation order matters: the managers stand on either side of the music object, so that one
    // hook comes before the source's and the other after it.
    GameObject& manager1 = scene.CreateObject("manager1");
    GameObject& music = scene.CreateObject("music");
    GameObject& manager2 = scene.CreateObject("manager2");
    auto* src = music.AddComponent<AudioSource>();
    src->clip = Sine(440, 2.0);
    src->loop = true;
    // The fields are set while the scene is being built, before any hook reads them, as a scene
    // loaded from data would have them.
    src->playOnAwake = c.playOnAwake;
    src->enabled = c.enabled;
    if (c.silencerFirst) manager1.AddComponent<Silencer>()->target = src;
    if (c.silencerAfter) manager2.AddComponent<Silencer>()->target = src;
    scene.FinishBuilding();
    EXPECT_FALSE(src->isPlaying()) << "nothing plays while the scene is built";
    scene.RunCreationAll();
    // The result is read after a full frame, so a start that is held back until then counts as
    // well.
    engine->Frame(1.f / 60.f);
    EXPECT_EQ(src->isPlaying(), c.expectPlaying);
}

// In StoppedByEarlierManager, Stop is called before the source's own creation hook, when nothing
// is playing yet. It must still cancel the automatic start.
INSTANTIATE_TEST_SUITE_P(
    Sources, PlayOnAwake,
    ::testing::Values(AwakeCase{"Plays", true, true, false, false, true},
                      AwakeCase{"Off", false, true, false, false, false},
                      AwakeCase{"Disabled", true, false, false, false, false},
                      AwakeCase{"StoppedByEarlierManager", true, true, true, false, false},
                      AwakeCase{"StoppedByLaterManager", true, true, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoopbackTest, PlayOnAwakeStartsAgainWhenTheObjectIsShownOrTheSourceEnabled) {
    Scene& scene = *engine->activeScene();
    scene.BeginBuilding();
    GameObject& o = scene.CreateObject("jingle");
    // Added directly, not through MakeSource, which switches playOnAwake off. This test relies on
    // its default being on.
    auto* src = o.AddComponent<AudioSource>();
    src->clip = Sine(440, 2.0);
    // Hidden before the creation hooks run, so the first automatic start has to wait for the first
    // SetActive(true).
    o.SetActive(false);
    scene.FinishBuilding();
    scene.RunCreationAll();
    EXPECT_FALSE(src->isPlaying()) << "hidden at load";

    o.SetActive(true);
    EXPECT_TRUE(src->isPlaying()) << "first shown";
    Render(0.5);
    o.SetActive(false);
    o.SetActive(true);
    EXPECT_TRUE(src->isPlaying()) << "shown again";
    src->SetEnabled(false);
    src->SetEnabled(true);
    EXPECT_TRUE(src->isPlaying()) << "enabled again";
    // The three starts are the first show, the second show and the enabling. A fourth would mean
    // that the creation hook and the first show both started the clip.
    EXPECT_EQ(device->recentPlays().size(), 3u) << "one start each time, not two at the first show";
}

TEST_F(LoopbackTest, ASpawnedSourceWithPlayOnAwakeSoundsAtOnce) {
    Scene& scene = *engine->activeScene();
    scene.BeginBuilding();
    GameObject& o = scene.CreateObject("pop");
    auto* src = o.AddComponent<AudioSource>();
    src->clip = Sine(440, 2.0);
    scene.FinishBuilding();
    // Runs creation for this one object, as when something is spawned into a running scene. No
    // frame follows, so the sound has to start within this call.
    scene.RunCreation(o);
    EXPECT_TRUE(src->isPlaying());
}

TEST(AudioSourceWithoutDevice, EveryCallIsSilentAndSafe) {
    auto engine = test::MakeBareEngine();
    // The component type is registered but no AudioDevice is added as a service, so each call
    // below finds no device to play on.
    RegisterAudioComponents(engine->types());
    Scene& scene = engine->NewEmptyScene();
    auto* src = scene.CreateObject("quiet").AddComponent<AudioSource>();
    src->clip = Sine(440, 1.0);
    src->Play();
    src->PlayOneShot(src->clip, 0.5f);
    src->Pause();
    src->UnPause();
    src->Stop();
    // Frames run as well, so the source's update is also exercised without a device.
    engine->Advance(2);
    EXPECT_FALSE(src->isPlaying());
}

} // namespace
} // namespace ct
