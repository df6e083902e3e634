// The assets a level source names must exist: prefabs and its music.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "LevelError.h"
#include "LevelSource.h"
#include "PrefabCheck.h"

namespace levelbuild {
namespace {

namespace fs = std::filesystem;

// Gives a test a real folder of its own holding one music definition and one music file, since the
// check looks at the disk.
class AssetFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this must be a writable array.
        char pattern[] = "/tmp/ct-levelbuild-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        fs::create_directories(dir + "/audio/music");
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before a check looks for it.
        std::ofstream(dir + "/audio/music/level1.music.json") << "{}";
        std::ofstream(dir + "/audio/music/theme.wav") << "RIFF";
    }
    void TearDown() override { fs::remove_all(dir); }

    static LevelSource WithMusic(const std::string& music) {
        LevelSource level;
        level.file = "x.level";
        level.music = music;
        level.musicLine = 4;
        return level;
    }
    std::string dir;
};

TEST_F(AssetFolder, MusicMustBeAFileOrRenderedFromADefinition) {
    EXPECT_NO_THROW(CheckMusicExists(WithMusic(""), dir)) << "a level without music";
    EXPECT_NO_THROW(CheckMusicExists(WithMusic("audio/music/theme.wav"), dir)) << "a file";
    // Only level1.music.json exists, so this passes through the definition of the same base name.
    EXPECT_NO_THROW(CheckMusicExists(WithMusic("audio/music/level1.wav"), dir)) << "rendered at build time";
    EXPECT_NO_THROW(CheckMusicExists(WithMusic("audio/music/level1.ogg"), dir)) << "whatever its format";
    try {
        CheckMusicExists(WithMusic("audio/music/levle1.wav"), dir);
        ADD_FAILURE() << "a misspelt music was accepted";
    } catch (const LevelError& e) {
        std::string what = e.what();
        // The position comes from the file and musicLine set in WithMusic.
        EXPECT_NE(what.find("x.level:4"), std::string::npos) << what;
        EXPECT_NE(what.find("audio/music/levle1.wav"), std::string::npos) << what;
    }
}

} // namespace
} // namespace levelbuild
