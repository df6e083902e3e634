// InstallAudio as start-up uses it: headless runs mix with the frames, and the
// mix can be recorded to a WAV file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "AudioTestKit.h"
#include "platform/audio/WavReader.h"

namespace ct {
namespace {

using namespace audiotest;

// Checks that InstallAudio returns the device it registers as the engine's AudioDevice service,
// and that advancing the engine moves the mix on, so nothing here renders by hand. Tests that play
// through the engine install audio first, then take a speaker from Source(), start a clip and
// advance frames to pass sound time. The last test uses no engine: it opens a device in a child
// process and reports through exit code and stderr.
struct Installed : ::testing::Test {
    std::unique_ptr<Engine> engine = test::MakeBareEngine();
    test::TempDir dir;

    // Starts a new scene on each call; the component types must be registered before AddComponent.
    AudioSource* Source() {
        RegisterAudioComponents(engine->types());
        auto* s = engine->NewEmptyScene().CreateObject("speaker").AddComponent<AudioSource>();
        s->playOnAwake = false;
        return s;
    }
};

TEST_F(Installed, AHeadlessEngineGetsALoopbackDeviceThatAdvancesWithTheFrames) {
    AudioDevice* device = InstallAudio(*engine, {});
    ASSERT_TRUE(device);
    EXPECT_TRUE(device->isLoopback());
    EXPECT_EQ(engine->Service<AudioDevice>(), device);

    AudioSource* src = Source();
    src->clip = Sine(440, 0.5);
    src->Play();
    engine->Advance(20, 0.02f);
    EXPECT_TRUE(src->isPlaying()) << "0.4 s of 0.5 s";
    engine->Advance(10, 0.02f);
    EXPECT_FALSE(src->isPlaying()) << "0.6 s: the clip is over";
}

TEST_F(Installed, TheFramesMixRealTimeEvenWhenTheGameIsPaused) {
    AudioDevice* device = InstallAudio(*engine, {});
    ASSERT_TRUE(device);
    AudioSource* src = Source();
    src->clip = Sine(440, 0.5);
    src->Play();
    engine->time().SetTimeScale(0);
    // 40 frames of 0.02 s give 0.8 s, past the 0.5 s clip; a mix following scaled time would still
    // be playing.
    engine->Advance(40, 0.02f);
    EXPECT_FALSE(src->isPlaying()) << "time scale 0 does not hold the sound";
}

TEST_F(Installed, RecordsTheMixToAWavFile) {
    AudioOptions o;
    o.backend = AudioBackend::Loopback;
    o.sampleRate = 22050;
    o.recordPath = dir.File("mix.wav");
    AudioDevice* device = InstallAudio(*engine, o);
    ASSERT_TRUE(device);
    AudioSource* src = Source();
    src->PlayOneShot(Sine(440, 1.0));
    engine->Advance(25, 0.02f);  // 0.5 s

    // The device is still installed, so the file must parse without waiting for a shutdown.
    std::ifstream in(o.recordPath, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    WavData wav;
    std::string error;
    ASSERT_TRUE(ParseWav(bytes.str(), o.recordPath, wav, error)) << error;
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.sampleRate, 22050);
    // Samples are interleaved, so half their number is frames: 25 * 0.02 s * 22050 = 11025.
    EXPECT_NEAR(double(wav.samples.size()) / 2, 22050 / 2, 2) << "0.5 s of stereo frames";
    std::vector<float> left = Left(wav.samples);
    // Drops about 0.09 s so the onset cannot disturb the crossing count.
    std::vector<float> tail(left.begin() + 2000, left.end());
    EXPECT_NEAR(ZeroCrossingHz(tail, 22050), 440, 5);
}

TEST_F(Installed, ARecordingThatCannotBeWrittenIsAnErrorNotACrash) {
    AudioOptions o;
    o.backend = AudioBackend::Loopback;
    o.recordPath = dir.File("no/such/folder/mix.wav");
    EXPECT_EQ(InstallAudio(*engine, o), nullptr);
    // A failed install must leave no service behind.
    EXPECT_EQ(engine->Service<AudioDevice>(), nullptr);
}

// OpenAL Soft picks its backends once per process, so this runs in a fresh one.
TEST(NullBackend, OpensWithoutASoundCard) {
    // This style re-executes the test binary instead of only forking.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            AudioOptions o;
            o.backend = AudioBackend::Null;
            std::string error;
            auto device = AudioDevice::Open(o, error);
            if (!device) {
                // On stderr the reason shows up in the failed test's output.
                std::fprintf(stderr, "%s\n", error.c_str());
                std::exit(1);
            }
            device->PlayOneShot(audiotest::Sine(440, 5.0), 1, {}, 0);
            std::fprintf(stderr, "loopback %d, playing %d\n", int(device->isLoopback()), device->ActiveOneShots());
            device.reset();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "loopback 0, playing 1");
}

} // namespace
} // namespace ct
