// The synth tool's file handling: what it writes, and that a bad definition never costs the
// clip from the last good build.
#include "SynthCommand.h"
#include "SynthError.h"
#include "WavFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Runs the synth command on real files and looks at what is left on disk afterwards. Each test in
// the fixture gets an empty directory of its own, writes a definition there, runs the command and
// reads the result back as raw bytes or as samples. Failed runs must throw and must leave an
// existing clip as it was. The conversion from float to 16-bit samples is checked separately,
// without files.
class SynthCommandFiles : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name keep tests that run at the same time in separate
        // processes out of each other's directories.
        dir = fs::temp_directory_path() /
              ("ct-synth-" + std::to_string(::getpid()) + "-" + testing::UnitTest::GetInstance()->current_test_info()->name());
        // An interrupted run may have left a directory of the same name, and its files would spoil
        // checks that something does not exist.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path Write(const std::string& name, const std::string& text)
    {
        fs::path path = dir / name;
        // The temporary stream is closed at the end of this statement, so the text is on file
        // before the path is handed out.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // A file that cannot be opened reads as an empty string, so comparing with expected text also
    // shows that the file exists.
    static std::string Read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    fs::path dir;
};

TEST_F(SynthCommandFiles, WritesA16BitMonoWav)
{
    fs::path definition = Write("blip.sfx.json", R"({"layers": [{"wave": "square", "note": "C5", "length": 0.1}]})");
    fs::path out = dir / "blip.wav";
    synth::SynthCommand::Run(definition, out);
    std::string bytes = Read(out);
    // The header takes 44 bytes, and the fixed offsets below are only valid if they are there.
    ASSERT_GE(bytes.size(), 44u);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(bytes[22], 1);                           // mono
    // Low byte first: 0x44 + 0xAC * 256 = 44100. Without the casts, 0xAC would turn negative where
    // char is signed.
    EXPECT_EQ(static_cast<unsigned char>(bytes[24]) | (static_cast<unsigned char>(bytes[25]) << 8), 44100);
    EXPECT_EQ(bytes[34], 16);                          // bits per sample
    std::vector<float> samples = synth::WavFile::Read(out);
    EXPECT_EQ(bytes.size(), 44 + 2 * samples.size());
    EXPECT_EQ(samples, synth::WavFile::Read(out));
    // The gate alone is 4410 samples; the release makes the clip longer.
    EXPECT_GT(samples.size(), 4410u);
}

TEST_F(SynthCommandFiles, KeepsTheLastGoodClipWhenTheDefinitionIsBad)
{
    // The old clip is plain text, so any write to it would show.
    fs::path out = Write("jump.wav", "the clip from the last build");
    fs::path definition = Write("jump.sfx.json", R"({"layers": [{"wave": "sqare", "note": "C5", "length": 0.1}]})");
    try {
        synth::SynthCommand::Run(definition, out);
        FAIL() << "a bad definition was rendered";
    } catch (const synth::SynthError& e) {
        EXPECT_NE(std::string(e.what()).find("jump.sfx.json: layers[0].wave: unknown wave 'sqare'"), std::string::npos)
            << e.what();
    }
    EXPECT_EQ(Read(out), "the clip from the last build");
    // No half-written output may stay beside the clip either.
    EXPECT_FALSE(fs::exists(dir / "jump.wav.part"));
}

TEST_F(SynthCommandFiles, TellsTheKindByTheFileName)
{
    EXPECT_EQ(synth::SynthCommand::KindOf("a/jump.sfx.json"), synth::SynthCommand::Kind::Effect);
    EXPECT_EQ(synth::SynthCommand::KindOf("a/level1.music.json"), synth::SynthCommand::Kind::Music);
    EXPECT_THROW(synth::SynthCommand::KindOf("a/jump.json"), synth::SynthError);
    EXPECT_THROW(synth::SynthCommand::Run(dir / "missing.sfx.json", dir / "missing.wav"), synth::SynthError);
    EXPECT_FALSE(fs::exists(dir / "missing.wav"));
}

TEST(WavFile, RoundsToTheNearestStepAndClampsAtFullScale)
{
    EXPECT_EQ(synth::WavFile::ToPcm(0.0f), 0);
    EXPECT_EQ(synth::WavFile::ToPcm(1.0f), 32767);
    // The scale is the same on both sides of zero, so -1 gives -32767 and not -32768.
    EXPECT_EQ(synth::WavFile::ToPcm(-1.0f), -32767);
    EXPECT_EQ(synth::WavFile::ToPcm(1.5f), 32767);
    EXPECT_EQ(synth::WavFile::ToPcm(-1.5f), -32767);
    // Cutting off the fraction would give 1 here, and rounding down would give -2 on the next
    // line.
    EXPECT_EQ(synth::WavFile::ToPcm(1.6f / 32767.0f), 2);
    EXPECT_EQ(synth::WavFile::ToPcm(-1.4f / 32767.0f), -1);
}

}
