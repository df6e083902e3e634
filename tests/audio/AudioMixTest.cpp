// What comes out of the mix: pitch, overlapping one-shots, volume, looping.
#include <gtest/gtest.h>

#include "AudioTestKit.h"

namespace ct {
namespace {

using namespace audiotest;

// A pitch factor and the frequency a 440 Hz tone must come out at, which is 440 times the pitch:
// 1.1 gives 484.
struct PitchCase {
    float pitch;
    double expectedHz;
};

// GoogleTest finds this by argument type and uses it to describe the parameter when a case fails.
void PrintTo(const PitchCase& c, std::ostream* os) { *os << "pitch " << c.pitch; }

class OneShotPitch : public LoopbackTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(OneShotPitch, ShiftsTheToneByThePitchFactor) {
    const PitchCase c = GetParam();
    AudioSource* src = MakeSource();
    // Pitch has to be set before PlayOneShot, because a one-shot keeps the pitch it started with.
    src->pitch = c.pitch;
    src->PlayOneShot(Sine(440, 2.0));
    Render(0.05);  // past the start of the mix
    std::vector<float> out = Render(0.5);

    // Counting zero crossings measures the frequency without regard to loudness, so the next check
    // makes sure the tone is also strong enough. One percent of 660 Hz allows 6.6 Hz either way.
    EXPECT_NEAR(ZeroCrossingHz(out), c.expectedHz, c.expectedHz * 0.01);
    EXPECT_GT(ToneAmplitude(out, c.expectedHz), 0.05);
    // At pitch 1 the expected tone is the 440 Hz original, so it cannot be required to be absent.
    if (c.pitch != 1.f) {
        EXPECT_LT(ToneAmplitude(out, 440), 0.01) << "the original tone must be gone";
    }
}

// The suffix is the pitch times ten, such as x15 for 1.5, since a test name may not contain a
// decimal point.
INSTANTIATE_TEST_SUITE_P(Pitches, OneShotPitch,
                         ::testing::Values(PitchCase{1.5f, 660}, PitchCase{1.f, 440}, PitchCase{0.5f, 220},
                                           PitchCase{2.f, 880}, PitchCase{1.1f, 484}),
                         [](const auto& info) { return "x" + std::to_string(int(info.param.pitch * 10)); });

TEST_F(LoopbackTest, PitchAlsoShortensTheClip) {
    AudioSource* src = MakeSource();
    src->pitch = 2;
    src->PlayOneShot(Sine(440, 0.4));
    Render(0.15);
    // This window covers 0.15 to 0.19 s, just before the expected end at 0.4 / 2 = 0.2 s. The next
    // Render moves on to 0.25 s, so the silence check starts well past the end.
    EXPECT_GT(Peak(Render(0.04)), 0.05) << "still sounding at 0.15 s";
    Render(0.06);
    EXPECT_LT(Peak(Render(0.1)), kSilence) << "a 0.4 s clip at pitch 2 ends after 0.2 s";
    EXPECT_EQ(device->ActiveOneShots(), 0);
}

TEST_F(LoopbackTest, OneShotsStartedTogetherOverlapInsteadOfCuttingEachOther) {
    AudioSource* src = MakeSource();
    src->PlayOneShot(Sine(440, 1.0));
    src->PlayOneShot(Sine(660, 1.0));
    Render(0.05);
    std::vector<float> out = Render(0.4);
    const double a440 = ToneAmplitude(out, 440), a660 = ToneAmplitude(out, 660);
    EXPECT_GT(a440, 0.05);
    // Both clips have the same amplitude, so comparing them with each other shows that neither was
    // weakened, whatever overall gain the mix applies.
    EXPECT_NEAR(a660, a440, a440 * 0.1) << "both tones at full strength";
    EXPECT_EQ(device->ActiveOneShots(), 2);
}

TEST_F(LoopbackTest, TheSameClipTwiceIsTwiceAsLoudAsOnce) {
    auto clip = Sine(440, 1.0);
    AudioSource* src = MakeSource();
    src->PlayOneShot(clip);
    Render(0.05);
    const double once = Rms(Render(0.2));
    // Without this the first one-shot would still be sounding, and the second measurement would
    // hear three copies instead of two.
    src->Stop();
    Render(0.05);

    // Nothing is rendered between the two calls, so both copies start in phase and their samples
    // add up to double. A gap between them would shift the phases and the ratio would no longer be
    // 2.
    src->PlayOneShot(clip);
    src->PlayOneShot(clip);
    Render(0.05);
    const double twice = Rms(Render(0.2));
    // Guards the division below: a silent first measurement would make the ratio meaningless.
    ASSERT_GT(once, 0.01);
    EXPECT_NEAR(twice / once, 2.0, 0.1);
}

TEST_F(LoopbackTest, OneShotsOfDifferentSourcesOverlapToo) {
    MakeSource("a")->PlayOneShot(Sine(440, 1.0));
    MakeSource("b")->PlayOneShot(Sine(660, 1.0));
    Render(0.05);
    std::vector<float> out = Render(0.3);
    EXPECT_GT(ToneAmplitude(out, 440), 0.05);
    EXPECT_GT(ToneAmplitude(out, 660), 0.05);
}

TEST_F(LoopbackTest, WhenEveryVoiceIsBusyTheOldestOneShotIsCut) {
    // The fixture's device has 8 one-shot voices.
    ASSERT_EQ(device->oneShotVoices(), 8);
    AudioSource* src = MakeSource();
    const double first = 300;
    // The low amplitude of 0.05 keeps even nine tones at 0.45 of full scale, so clipping cannot
    // add false tones to the measurement.
    src->PlayOneShot(Sine(first, 2.0, 0.05));
    Render(0.01);
    // Eight more one-shots at 370 to 860 Hz make nine for eight voices. The short Render before
    // them makes the 300 Hz one clearly the oldest.
    for (int i = 1; i <= 8; ++i) src->PlayOneShot(Sine(first + 70 * i, 2.0, 0.05));
    Render(0.05);
    // In 0.4 s each of these tones completes a whole number of cycles (300 Hz makes 120, 370 Hz
    // makes 148), so the one-bin measurement of one tone picks up almost nothing of the others.
    std::vector<float> out = Render(0.4);
    EXPECT_EQ(device->ActiveOneShots(), 8);
    EXPECT_LT(ToneAmplitude(out, first), 0.003) << "the oldest one-shot makes room";
    for (int i = 1; i <= 8; ++i) EXPECT_GT(ToneAmplitude(out, first + 70 * i), 0.01) << "tone " << i;
}

TEST_F(LoopbackTest, OwnClipAndOneShotsPlayTogether) {
    AudioSource* src = MakeSource();
    src->clip = Sine(440, 1.0);
    src->Play();
    src->PlayOneShot(Sine(660, 1.0));
    Render(0.05);
    std::vector<float> out = Render(0.3);
    EXPECT_GT(ToneAmplitude(out, 440), 0.05);
    EXPECT_GT(ToneAmplitude(out, 660), 0.05);
    EXPECT_EQ(src->clip->path(), "sine440") << "a one-shot leaves the clip field alone";
}

TEST_F(LoopbackTest, VolumeScalesAndMuteSilencesWithoutStopping) {
    auto clip = Sine(440, 3.0);
    AudioSource* src = MakeSource();
    src->clip = clip;
    src->loop = true;
    src->Play();
    Render(0.05);
    const double full = ToneAmplitude(Render(0.2), 440);

    src->volume = 0.5f;
    // No engine frame runs in this test, so OnFrame is called by hand after each field change.
    src->OnFrame();  // the frame applies changed fields
    Render(0.05);
    EXPECT_NEAR(ToneAmplitude(Render(0.2), 440), full * 0.5, full * 0.05);

    src->mute = true;
    src->OnFrame();
    Render(0.05);
    EXPECT_LT(Peak(Render(0.1)), kSilence);
    EXPECT_TRUE(src->isPlaying()) << "mute keeps the clip running";

    src->mute = false;
    src->OnFrame();
    Render(0.05);
    // The volume field is still 0.5, so unmuting returns to half strength rather than to full.
    EXPECT_NEAR(ToneAmplitude(Render(0.2), 440), full * 0.5, full * 0.05);
}

TEST_F(LoopbackTest, OneShotVolumeScaleMultipliesTheSourceVolume) {
    AudioSource* src = MakeSource();
    auto clip = Sine(440, 1.0);
    src->PlayOneShot(clip);
    Render(0.05);
    const double full = ToneAmplitude(Render(0.2), 440);
    src->Stop();

    // The new one-shot takes its volume when it starts, so no OnFrame is needed: 0.5 * 0.5 gives a
    // quarter of the first measurement.
    src->volume = 0.5f;
    src->PlayOneShot(clip, 0.5f);
    Render(0.05);
    EXPECT_NEAR(ToneAmplitude(Render(0.2), 440), full * 0.25, full * 0.03);
}

TEST_F(LoopbackTest, MuteReachesOneShotsAlreadyPlayingButPitchChangesDoNot) {
    AudioSource* src = MakeSource();
    src->PlayOneShot(Sine(440, 2.0));
    // If the change reached the running one-shot, the tone would be measured at 660 Hz instead of
    // 440.
    src->pitch = 1.5f;
    src->OnFrame();
    Render(0.05);
    EXPECT_NEAR(ZeroCrossingHz(Render(0.3)), 440, 5) << "a one-shot keeps the pitch it started with";

    src->mute = true;
    src->OnFrame();
    Render(0.05);
    EXPECT_LT(Peak(Render(0.1)), kSilence);
}

TEST_F(LoopbackTest, FieldChangesReachAPlayingClipWithinTheFrame) {
    AudioSource* src = MakeSource();
    src->clip = Sine(440, 3.0);
    src->Play();
    src->pitch = 1.5f;
    // A whole engine frame instead of a direct OnFrame call, so this also covers the engine
    // updating the source.
    engine->Frame(1.f / 60.f);
    Render(0.05);
    EXPECT_NEAR(ZeroCrossingHz(Render(0.3)), 660, 7);
}

TEST_F(LoopbackTest, ALoopingClipKeepsPlayingPastItsLength) {
    AudioSource* src = MakeSource();
    // 0.1 s holds exactly 44 cycles of 440 Hz, so the wave joins up at the loop point without a
    // jump.
    src->clip = Sine(440, 0.1);
    src->loop = true;
    src->Play();
    Render(0.5);
    EXPECT_TRUE(src->isPlaying());
    std::vector<float> late = Render(0.1);
    EXPECT_GT(ToneAmplitude(late, 440), 0.05) << "five lengths in, still sounding";
}

TEST_F(LoopbackTest, ANonLoopingClipEndsByItself) {
    AudioSource* src = MakeSource();
    src->clip = Sine(440, 0.1);
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    Render(0.15);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_LT(Peak(Render(0.1)), kSilence);
}

TEST_F(LoopbackTest, TurningLoopOffLetsTheClipRunOut) {
    AudioSource* src = MakeSource();
    src->clip = Sine(440, 0.1);
    src->loop = true;
    src->Play();
    // At 0.25 s the clip is halfway through its third pass. With loop off that pass ends at 0.3 s,
    // before the next Render reaches 0.4 s.
    Render(0.25);
    src->loop = false;
    src->OnFrame();
    Render(0.15);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(LoopbackTest, StereoClipsKeepTheirChannels) {
    // One second of interleaved stereo: even indexes hold the left channel with 440 Hz, odd ones
    // the right channel with 660 Hz.
    std::vector<int16_t> pcm(size_t(kRate) * 2);
    for (size_t i = 0; i < pcm.size() / 2; ++i) {
        double t = double(i) / kRate;
        pcm[2 * i] = int16_t(8000 * std::sin(2 * std::numbers::pi * 440 * t));
        pcm[2 * i + 1] = int16_t(8000 * std::sin(2 * std::numbers::pi * 660 * t));
    }
    AudioSource* src = MakeSource();
    src->PlayOneShot(AudioClip::FromSamples(pcm, 2, kRate, "stereo"));
    Render(0.05);
    // Render would drop the right channel, so the interleaved samples are fetched directly.
    std::vector<int16_t> mix = device->RenderSamples(kRate / 4);
    std::vector<float> left = Left(mix), right(mix.size() / 2);
    for (size_t i = 0; i < right.size(); ++i) right[i] = float(mix[2 * i + 1]) / 32768.f;
    // A ratio is used because dither and measurement leave a trace of the other tone; swapped or
    // blended channels would still fail it.
    EXPECT_GT(ToneAmplitude(left, 440), 10 * ToneAmplitude(left, 660));
    EXPECT_GT(ToneAmplitude(right, 660), 10 * ToneAmplitude(right, 440));
}

TEST_F(LoopbackTest, ClipsAtOtherSampleRatesPlayAtTheirOwnSpeed) {
    AudioSource* src = MakeSource();
    // If the clip's own rate of 22050 were ignored and its samples played at 44100, the tone would
    // come out at 880 Hz.
    src->PlayOneShot(Sine(440, 1.0, 0.25, 22050));
    Render(0.05);
    EXPECT_NEAR(ZeroCrossingHz(Render(0.4)), 440, 4);
}

TEST_F(LoopbackTest, MasterVolumeScalesEverything) {
    AudioSource* src = MakeSource();
    src->clip = Sine(440, 2.0);
    src->Play();
    Render(0.05);
    const double full = ToneAmplitude(Render(0.2), 440);
    // The master volume belongs to the device, so it applies to the running clip without a frame
    // of the source.
    device->SetMasterVolume(0.25f);
    Render(0.05);
    EXPECT_NEAR(ToneAmplitude(Render(0.2), 440), full * 0.25, full * 0.03);
}

} // namespace
} // namespace ct
