// A mix nobody hears (headless games) makes no samples, yet every voice keeps
// the timing the heard mix has: the same script, run once on a mixing loopback
// device and once on a silent one, must see the same states after every frame.
#include <gtest/gtest.h>

#include "AudioTestKit.h"
#include "platform/audio/AudioOptions.h"
#include "platform/core/Log.h"

namespace ct {
namespace {

using namespace audiotest;

constexpr int kPiece = kRate / 60;  // one frame of mix

struct Run {
    std::unique_ptr<Engine> engine = test::MakeBareEngine();
    AudioDevice* device = nullptr;
    float peak = 0;

    explicit Run(bool silent) {
        AudioOptions o;
        o.backend = AudioBackend::Loopback;
        o.sampleRate = kRate;
        o.renderWithFrames = false;
        o.oneShotVoices = 3;
        o.silentMix = silent;
        std::string error;
        auto d = AudioDevice::Open(o, error);
        EXPECT_TRUE(d) << error;
        device = d.get();
        device->SetLogOneShots(true);
        engine->AddService(std::move(d));
        RegisterAudioComponents(engine->types());
        engine->NewEmptyScene();
    }

    AudioSource* Source(const std::string& name) {
        auto* s = engine->activeScene()->CreateObject(name).AddComponent<AudioSource>();
        s->playOnAwake = false;
        return s;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) peak = std::max(peak, Peak(Left(device->RenderSamples(kPiece))));
    }
};

/// What the game can read of its sounds, frame by frame.
std::vector<std::string> Timeline(bool silent, std::vector<std::string>& logged) {
    Log::BeginCapture();
    Run run(silent);
    std::vector<std::string> frames;
    AudioSource* shots = run.Source("shots");
    AudioSource* voice = run.Source("voice");
    AudioSource* looped = run.Source("looped");
    auto note = [&](int n) {
        for (int i = 0; i < n; ++i) {
            run.Frames(1);
            frames.push_back(std::to_string(run.device->ActiveOneShots()) + " voice " +
                             std::to_string(voice->isPlaying()) + " looped " + std::to_string(looped->isPlaying()) +
                             (looped->isPaused() ? " paused" : ""));
        }
    };

    shots->PlayOneShot(Sine(440, 0.31));
    shots->pitch = 2;
    shots->PlayOneShot(Sine(660, 0.41));  // ends after 0.205 s
    voice->clip = Sine(550, 0.52);
    voice->Play();
    looped->clip = Sine(330, 0.37);
    looped->loop = true;
    looped->Play();
    note(10);
    // A full pool cuts the one-shot started longest ago.
    shots->pitch = 1;
    shots->PlayOneShot(Sine(880, 0.49));
    shots->PlayOneShot(Sine(990, 0.49));
    note(8);
    looped->Pause();
    note(20);
    looped->UnPause();
    note(30);
    looped->loop = false;
    run.engine->Advance(1);  // the source hands its settings on in its frame
    note(20);
    // Stopping a source stops its one-shots and its own voice at once.
    shots->PlayOneShot(Sine(440, 1.0));
    voice->Play();
    note(3);
    shots->Stop();
    voice->Stop();
    note(3);
    // A clip without samples ends as it starts.
    voice->clip = Sine(440, 0.0);
    voice->Play();
    note(2);

    EXPECT_EQ(run.peak > 0.05f, !silent) << "a heard mix sounds, a silent one is silence";
    for (const auto& line : Log::TakeCaptured())
        if (line.text.rfind("sound: ", 0) == 0) logged.push_back(line.text);
    Log::EndCapture();
    return frames;
}

TEST(SilentMix, EveryVoiceKeepsTheTimingOfTheHeardMix) {
    std::vector<std::string> heardLog, silentLog;
    std::vector<std::string> heard = Timeline(false, heardLog);
    std::vector<std::string> silent = Timeline(true, silentLog);
    ASSERT_EQ(silent.size(), heard.size());
    for (size_t i = 0; i < heard.size(); ++i) EXPECT_EQ(silent[i], heard[i]) << "after frame " << i + 1;
    EXPECT_EQ(silentLog, heardLog) << "one-shots are named in the log as they start";
    EXPECT_EQ(silentLog.size(), 5u);

    // The timeline itself is what the clips' lengths say (frame i ends at (i + 1) / 60 s).
    EXPECT_EQ(heard[0], "2 voice 1 looped 1");
    EXPECT_EQ(heard[10], "3 voice 1 looped 1") << "four one-shots on three voices";
    EXPECT_EQ(heard[11], "3 voice 1 looped 1");
    EXPECT_EQ(heard[12], "2 voice 1 looped 1") << "0.41 s at pitch 2 ends after 0.205 s";
    EXPECT_EQ(heard[18], "2 voice 1 looped 0 paused");
    EXPECT_EQ(heard[30], "2 voice 1 looped 0 paused");
    EXPECT_EQ(heard[31], "2 voice 0 looped 0 paused") << "the 0.52 s clip ended";
    EXPECT_EQ(heard[38], "2 voice 0 looped 1");
    EXPECT_EQ(heard[39], "0 voice 0 looped 1") << "the 0.49 s one-shots ended";
    EXPECT_EQ(heard[85], "0 voice 0 looped 1") << "a loop switched off plays on to the end of its pass";
    EXPECT_EQ(heard[86], "0 voice 0 looped 0");
    EXPECT_EQ(heard[88], "1 voice 1 looped 0");
    EXPECT_EQ(heard[91], "0 voice 0 looped 0") << "stopped at once";
    EXPECT_EQ(heard.back(), "0 voice 0 looped 0");
}

} // namespace
} // namespace ct
