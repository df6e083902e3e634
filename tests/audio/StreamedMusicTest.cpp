// Ogg Vorbis clips: long ones stay compressed and are decoded as they play,
// short ones are decoded once; both sound as the tone they hold, loops wrap
// without a gap, and a damaged file is refused with its name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>

#include "AudioTestKit.h"
#include "OggFile.h"
#include "platform/audio/AudioOptions.h"
#include "platform/core/Log.h"

namespace ct {
namespace {

using namespace audiotest;

/// Writes a 440 Hz tone of `seconds` as the synth writes music.
void WriteOggTone(const std::string& file, double seconds) {
    std::vector<float> s(size_t(seconds * kRate));
    for (size_t i = 0; i < s.size(); ++i) s[i] = float(0.25 * std::sin(2 * std::numbers::pi * 440 * double(i) / kRate));
    synth::OggFile::Write(file, s);
}

/// The same tone read back as a clip.
std::shared_ptr<AudioClip> OggTone(double seconds, std::string& error) {
    test::TempDir dir;
    std::string file = dir.File("tone.ogg");
    WriteOggTone(file, seconds);
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return AudioClip::FromOgg(bytes.str(), "tone.ogg", error);
}

TEST(OggClips, LongOnesStayCompressedShortOnesAreDecoded) {
    std::string error;
    auto music = OggTone(6.0, error);
    ASSERT_TRUE(music) << error;
    EXPECT_TRUE(music->streamed());
    EXPECT_TRUE(music->samples().empty());
    EXPECT_EQ(music->frames(), size_t(6.0 * kRate));
    EXPECT_EQ(music->channels(), 1);
    EXPECT_LT(music->memoryBytes() * 5, music->frames() * sizeof(int16_t)) << "a fifth of its PCM at most";

    auto effect = OggTone(1.0, error);
    ASSERT_TRUE(effect) << error;
    EXPECT_FALSE(effect->streamed());
    ASSERT_EQ(effect->samples().size(), size_t(kRate));
    std::vector<float> pcm(effect->samples().begin(), effect->samples().end());
    for (float& v : pcm) v /= 32768.f;
    EXPECT_NEAR(ToneAmplitude(pcm, 440), 0.25, 0.03);
}

TEST(OggClips, DamagedFilesAreRefusedWithTheirName) {
    std::string error;
    EXPECT_FALSE(AudioClip::FromOgg("OggS and then nothing that decodes", "music/bad.ogg", error));
    EXPECT_NE(error.find("music/bad.ogg"), std::string::npos) << error;
}

TEST_F(LoopbackTest, MusicLoadsByItsOggNameAndByTheOldWavName) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.File("audio/music"));
    WriteOggTone(dir.File("audio/music/theme.ogg"), 6.0);
    engine->assets().SetRoots({dir.path()});
    RegisterAudioAssets(engine->assets());
    std::string error;
    auto clip = engine->assets().Load<AudioClip>("audio/music/theme.ogg", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_TRUE(clip->streamed());

    Log::BeginCapture();
    auto old = engine->assets().Load<AudioClip>("audio/music/theme.wav", error);
    ASSERT_TRUE(old) << error;
    EXPECT_TRUE(old->streamed());
    EXPECT_TRUE(Log::CapturedContains("update the reference"));
    EXPECT_FALSE(engine->assets().Load<AudioClip>("audio/music/none.wav", error));
    EXPECT_NE(error.find("audio/music/none.wav"), std::string::npos) << error;
    Log::EndCapture();
}

TEST_F(LoopbackTest, StreamedLoopPlaysOnAcrossItsEndWithoutAGap) {
    std::string error;
    auto music = OggTone(6.0, error);
    ASSERT_TRUE(music) << error;
    AudioSource* src = MakeSource();
    src->clip = music;
    src->loop = true;
    src->Play();
    Render(0.05);
    // 13 s: twice round the 6 s loop, in quarter seconds; every piece holds the tone.
    for (int piece = 0; piece < 52; ++piece) {
        std::vector<float> out = Render(0.25);
        ASSERT_GT(ToneAmplitude(out, 440), 0.1) << "at " << 0.05 + piece * 0.25 << " s";
    }
    EXPECT_TRUE(src->isPlaying());
    src->Stop();
    Render(0.05);
    EXPECT_LT(Peak(Render(0.2)), kSilence);
}

TEST_F(LoopbackTest, StreamedClipWithoutLoopEndsAtItsEnd) {
    std::string error;
    auto music = OggTone(6.0, error);
    ASSERT_TRUE(music) << error;
    AudioSource* src = MakeSource();
    src->clip = music;
    src->Play();
    Render(5.8);
    EXPECT_TRUE(src->isPlaying());
    Render(0.4);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_LT(Peak(Render(0.2)), kSilence);

    // Played again from its start, and as a one-shot it is decoded whole.
    src->Play();
    EXPECT_GT(ToneAmplitude(Render(0.3), 440), 0.1);
    src->Stop();
    src->PlayOneShot(music);
    Render(0.05);
    EXPECT_GT(ToneAmplitude(Render(0.3), 440), 0.1);
}

// A mix nobody hears (headless games) plays streamed music as silence of its
// length: the voice loops, pauses and ends at the same moments as the sound would.
TEST(SilentMix, KeepsTheMusicsTimingWithoutItsSound) {
    std::string error;
    auto music = OggTone(6.0, error);
    ASSERT_TRUE(music) << error;
    std::unique_ptr<Engine> engine = test::MakeBareEngine();
    AudioOptions o;
    o.backend = AudioBackend::Loopback;
    o.sampleRate = kRate;
    o.renderWithFrames = false;
    o.silentMix = true;
    auto d = AudioDevice::Open(o, error);
    ASSERT_TRUE(d) << error;
    AudioDevice* device = d.get();
    engine->AddService(std::move(d));
    RegisterAudioComponents(engine->types());
    Scene& scene = engine->NewEmptyScene();
    auto render = [&](double seconds) { return Left(device->RenderSamples(int(seconds * kRate))); };
    auto source = [&](const char* name) {
        auto* s = scene.CreateObject(name).AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = music;
        return s;
    };

    AudioSource* once = source("once");
    AudioSource* looped = source("looped");
    looped->loop = true;
    once->Play();
    looped->Play();
    EXPECT_LT(Peak(render(5.8)), kSilence);
    EXPECT_TRUE(once->isPlaying());
    render(0.4);
    EXPECT_FALSE(once->isPlaying()) << "ends at its 6 s";
    EXPECT_TRUE(looped->isPlaying());
    looped->Pause();
    render(10);
    looped->UnPause();
    EXPECT_LT(Peak(render(7.5)), kSilence);
    EXPECT_TRUE(looped->isPlaying()) << "round its loop twice and on";
    looped->loop = false;
    engine->Advance(1);  // the source hands its settings on in its frame
    render(6.2);
    EXPECT_FALSE(looped->isPlaying()) << "a loop switched off ends at the end of the pass";
}

} // namespace
} // namespace ct
