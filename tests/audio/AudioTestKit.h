#pragma once
// Shared by the audio tests: clips made in code, a loopback engine, and the
// measurements that tell what came out of the mix.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "platform/audio/AudioAssets.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "support/TestEngine.h"

namespace ct::audiotest {

constexpr int kRate = 44100;
/// OpenAL Soft dithers its 16-bit output, so silence is +-1 step, not 0.
constexpr float kSilence = 2.5f / 32768.f;

inline std::shared_ptr<AudioClip> Sine(double hz, double seconds, double amplitude = 0.25, int rate = kRate) {
    std::vector<float> s(size_t(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = float(amplitude * std::sin(2 * std::numbers::pi * hz * double(i) / rate));
    return AudioClip::FromSamples(s, 1, rate, "sine" + std::to_string(int(hz)));
}

/// The left channel of interleaved stereo, in -1..1.
inline std::vector<float> Left(const std::vector<int16_t>& stereo) {
    std::vector<float> out(stereo.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) out[i] = float(stereo[2 * i]) / 32768.f;
    return out;
}

/// Frequency from rising zero crossings (for a single tone).
inline double ZeroCrossingHz(const std::vector<float>& s, int rate = kRate) {
    int first = -1, last = -1, count = 0;
    for (size_t i = 1; i < s.size(); ++i)
        if (s[i - 1] < 0 && s[i] >= 0) {
            if (first < 0) first = int(i);
            last = int(i);
            ++count;
        }
    if (count < 2) return 0;
    return double(count - 1) * rate / double(last - first);
}

/// Amplitude of the `hz` component (a one-bin DFT), about the sine's peak for a pure tone.
inline double ToneAmplitude(const std::vector<float>& s, double hz, int rate = kRate) {
    double re = 0, im = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double a = 2 * std::numbers::pi * hz * double(i) / rate;
        re += s[i] * std::cos(a);
        im -= s[i] * std::sin(a);
    }
    return 2 * std::sqrt(re * re + im * im) / double(s.size());
}

inline double Rms(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += double(v) * v;
    return s.empty() ? 0 : std::sqrt(sum / double(s.size()));
}

inline float Peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::fabs(v));
    return p;
}

/// An engine with a loopback device that mixes only when the test asks.
struct LoopbackTest : ::testing::Test {
    std::unique_ptr<Engine> engine = test::MakeBareEngine();
    AudioDevice* device = nullptr;

    void SetUp() override {
        std::string error;
        auto d = AudioDevice::Loopback(kRate, error, 8);
        ASSERT_TRUE(d) << error;
        device = d.get();
        engine->AddService(std::move(d));
        RegisterAudioComponents(engine->types());
        engine->NewEmptyScene();
    }

    AudioSource* MakeSource(const std::string& name = "speaker") {
        GameObject& o = engine->activeScene()->CreateObject(name);
        auto* s = o.AddComponent<AudioSource>();
        s->playOnAwake = false;
        return s;
    }

    /// Mixes `seconds` and returns the left channel.
    std::vector<float> Render(double seconds) { return Left(device->RenderSamples(int(seconds * kRate))); }
};

} // namespace ct::audiotest
