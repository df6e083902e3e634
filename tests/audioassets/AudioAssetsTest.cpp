// Renders every sound definition of the game and checks what a listener would notice:
// effects of one loudness, no clipping, no clicks at either end, no DC; music loops of the
// declared length that join without a step and sound all the way through.
#include "AudioFiles.h"
#include "ClipStats.h"

#include "DefinitionReader.h"
#include "Loudness.h"
#include "MusicRenderer.h"
#include "SampleRate.h"
#include "SfxRenderer.h"
#include "WavFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>

namespace {

using audiotest::ClipName;
using audiotest::Definitions;
using synth::kSampleRate;
using synth::Loudness;

const char* const kEffects[] = {
    "jump", "fruit", "diamond", "crystal", "bonus", "hurt", "death", "stomp", "finish", "button", "pause",
    "resume", "shieldon", "shieldoff", "energycrystal", "jumppad", "boxbreak", "buycharacter", "buybooster",
    "cannotbuy", "turtleattack", "trunkattack", "beeattack", "plantattack"};
const char* const kMusic[] = {"level1", "level2", "level3", "boss", "menu1", "menu2", "menu3", "ending"};

std::set<std::string> Names(const std::vector<std::filesystem::path>& files)
{
    std::set<std::string> names;
    for (const auto& f : files)
        names.insert(ClipName(f));
    return names;
}

TEST(AudioAssets, EveryClipTheGamePlaysHasADefinition)
{
    std::set<std::string> effects = Names(Definitions("sfx", ".sfx.json"));
    for (const char* name : kEffects)
        EXPECT_TRUE(effects.count(name)) << "missing assets/audio/sfx/" << name << ".sfx.json";
    std::set<std::string> music = Names(Definitions("music", ".music.json"));
    for (const char* name : kMusic)
        EXPECT_TRUE(music.count(name)) << "missing assets/audio/music/" << name << ".music.json";
}

std::string TestName(const testing::TestParamInfo<std::filesystem::path>& info)
{
    return ClipName(info.param);
}

// ---------------------------------------------------------------------------------------
// Effects

class EffectClip : public testing::TestWithParam<std::filesystem::path> {
protected:
    void SetUp() override { clip = synth::SfxRenderer::Render(synth::DefinitionReader::ReadSfxFile(GetParam())); }
    std::vector<float> clip;
};

TEST_P(EffectClip, LastsASaneTime)
{
    double seconds = static_cast<double>(clip.size()) / kSampleRate;
    EXPECT_GE(seconds, 0.05);
    EXPECT_LE(seconds, 3.0);
}

TEST_P(EffectClip, NeverReachesFullScale)
{
    int peak = 0;
    for (float s : clip)
        peak = std::max(peak, std::abs(static_cast<int>(synth::WavFile::ToPcm(s))));
    EXPECT_LT(peak, 32767);
    EXPECT_LE(peak, static_cast<int>(Loudness::ToLinear(Loudness::kCeilingDb) * 32767.0) + 1);
}

TEST_P(EffectClip, HasTheCommonLoudness)
{
    double active = Loudness::ToDb(Loudness::ActiveRms(clip));
    EXPECT_NEAR(active, Loudness::kSfxTargetDb, 1.0);
    // The loudest 50 ms, measured plainly, must agree with that within reason.
    std::size_t window = kSampleRate / 20;
    double loudest = 0.0;
    for (std::size_t start = 0; start + window <= clip.size(); start += window / 4)
        loudest = std::max(loudest, audiotest::Rms(clip, start, start + window));
    if (clip.size() < window)
        loudest = audiotest::Rms(clip, 0, clip.size());
    EXPECT_GE(Loudness::ToDb(loudest), Loudness::kSfxTargetDb - 3.0);
    EXPECT_LE(Loudness::ToDb(loudest), Loudness::kSfxTargetDb + 5.0);
}

TEST_P(EffectClip, StartsAndEndsWithoutAClick)
{
    ASSERT_FALSE(clip.empty());
    EXPECT_LT(std::fabs(clip.front()), 0.01);
    EXPECT_LT(std::fabs(clip.back()), 0.01);
}

TEST_P(EffectClip, HasNoDcOffset)
{
    EXPECT_LT(std::fabs(audiotest::Mean(clip)), 0.002);
}

TEST_P(EffectClip, HasAudibleContent)
{
    // At least 30 ms within 20 dB of the target loudness.
    std::size_t window = kSampleRate / 100;
    int loudWindows = 0;
    for (std::size_t start = 0; start + window <= clip.size(); start += window) {
        if (audiotest::Rms(clip, start, start + window) > Loudness::ToLinear(Loudness::kSfxTargetDb - 20.0))
            ++loudWindows;
    }
    EXPECT_GE(loudWindows, 3);
}

INSTANTIATE_TEST_SUITE_P(Effects, EffectClip, testing::ValuesIn(Definitions("sfx", ".sfx.json")), TestName);

// ---------------------------------------------------------------------------------------
// Music

// Music takes a while to render; each loop is rendered once for all its tests.
struct RenderedLoop {
    synth::MusicSpec spec;
    std::vector<float> loop;
};

const RenderedLoop& Rendered(const std::filesystem::path& path)
{
    static std::map<std::filesystem::path, RenderedLoop> cache;
    auto found = cache.find(path);
    if (found == cache.end()) {
        RenderedLoop rendered;
        rendered.spec = synth::DefinitionReader::ReadMusicFile(path);
        rendered.loop = synth::MusicRenderer(rendered.spec).Render();
        found = cache.emplace(path, std::move(rendered)).first;
    }
    return found->second;
}

class MusicLoop : public testing::TestWithParam<std::filesystem::path> {
protected:
    const std::vector<float>& Loop() { return Rendered(GetParam()).loop; }
};

TEST_P(MusicLoop, LastsExactlyTheDeclaredLoop)
{
    // Worked out from the file itself, not from the reader.
    std::ifstream in(GetParam());
    nlohmann::json music = nlohmann::json::parse(in);
    double beats = music.at("bars").get<double>() * music.value("beatsPerBar", 4.0);
    auto declared = static_cast<std::size_t>(std::llround(beats * 60.0 / music.at("tempo").get<double>() * kSampleRate));
    EXPECT_EQ(Loop().size(), declared);
    double seconds = static_cast<double>(Loop().size()) / kSampleRate;
    EXPECT_GE(seconds, 20.0);
    EXPECT_LE(seconds, 40.0);
}

TEST_P(MusicLoop, JoinsItsStartWithoutAStep)
{
    const std::vector<float>& loop = Loop();
    ASSERT_GT(loop.size(), 2u);
    double seam = std::fabs(loop.front() - loop.back());
    double typical = audiotest::StepQuantile(loop, 0.95);
    std::printf("[ seam     ] %s: step at the loop point %.5f, 95%% of steps inside are at most %.5f\n",
                ClipName(GetParam()).c_str(), seam, typical);
    EXPECT_LE(seam, typical);
}

TEST_P(MusicLoop, PlaysOnAsTheSecondPassOfARepeat)
{
    // The folded loop must be what a listener hears when the piece runs on: the second pass
    // of two played end to end, with the first one's tails ringing into it.
    const synth::MusicSpec& spec = Rendered(GetParam()).spec;
    synth::MusicRenderer renderer(spec);
    std::vector<float> folded = renderer.RenderLoopRaw();
    std::vector<float> passes = renderer.RenderPasses(2);
    auto length = static_cast<std::size_t>(spec.LoopSamples());
    ASSERT_EQ(folded.size(), length);
    ASSERT_GE(passes.size(), 2 * length);
    double peak = Loudness::Peak(folded);
    double worst = 0.0;
    for (std::size_t i = 0; i < length; ++i)
        worst = std::max(worst, static_cast<double>(std::fabs(folded[i] - passes[length + i])));
    EXPECT_LT(worst, 1e-4 * peak);
}

TEST_P(MusicLoop, HasTheMusicLoudnessAndNoClipping)
{
    EXPECT_NEAR(Loudness::ToDb(Loudness::ActiveRms(Loop())), Loudness::kMusicTargetDb, 1.0);
    EXPECT_LE(Loudness::Peak(Loop()), Loudness::ToLinear(Loudness::kCeilingDb) + 1e-6);
    EXPECT_LT(std::fabs(audiotest::Mean(Loop())), 0.002);
}

TEST_P(MusicLoop, SoundsThroughout)
{
    // No second of the loop is more than 30 dB below its loudness: no forgotten empty bars.
    double quietest = audiotest::QuietestWindow(Loop(), kSampleRate);
    EXPECT_GT(Loudness::ToDb(quietest), Loudness::kMusicTargetDb - 30.0);
}

INSTANTIATE_TEST_SUITE_P(Music, MusicLoop, testing::ValuesIn(Definitions("music", ".music.json")), TestName);

}
