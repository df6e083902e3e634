// The game binary run as automation does it: crystal-trail --headless --script <file>.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/render/Texture.h"
#include "support/TestEngine.h"

namespace ct::test {
namespace {

using Json = nlohmann::json;

/// Both live in the build tree: <build>/tests/test_app and <build>/src/crystal-trail.
std::string GameBinary() {
    // The link leads to the running test program, so the game is found whatever the working
    // directory is. Two steps up from <build>/tests/test_app give <build>.
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    return (self.parent_path().parent_path() / "src" / "crystal-trail").string();
}

struct Outcome {
    // Stays -1 when the game could not be started or was ended by a signal instead of exiting.
    int status = -1;
    std::string out, err;
    // The standard output lines that parsed as JSON, in the order they were printed.
    std::vector<Json> answers;
    /// Standard output lines that are not JSON (there must be none in automated runs).
    std::vector<std::string> otherLines;
};

class GameProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion in SetUp skips the test body, so a missing binary gives this one
        // message and not a row of puzzling failures.
        ASSERT_TRUE(std::filesystem::exists(GameBinary())) << "build the crystal-trail target first: " << GameBinary();
    }

    /// Runs the game with `args` (shell words) and `input` on standard input.
    Outcome Game(const std::string& args, const std::string& input = "") {
        const std::string assets =
            std::string(CT_TEST_FIXTURE_DIR) + "/console:" + CT_BUILD_ASSET_DIR + ":" + CT_ASSET_DIR;
        // popen offers a single pipe, used here for standard output, so the other two streams go
        // through files. That also avoids a deadlock in which each side waits for the other to
        // read.
        const std::string in = dir.File("stdin.txt"), err = dir.File("stderr.txt");
        // The unnamed stream closes at the end of this statement, so the input is on disk before
        // the child opens it.
        std::ofstream(in) << input;
        // The child is a sanitizer build too; SDL's own allocations are not ours to report.
        std::string command = "CT_ASSETS='" + assets + "' ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" '" +
                              GameBinary() + "' " + args + " <'" + in + "' 2>'" + err + "'";
        Outcome o;
        // The command goes through a shell, hence the single quotes around the paths; `args` is
        // put in as it stands, so callers quote their own.
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return o;
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) o.out.append(buf, n);
        // Waits for the child to end, so the error file is complete when it is read below.
        int raw = pclose(pipe);
        o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        std::ifstream e(err);
        o.err.assign(std::istreambuf_iterator<char>(e), {});
        std::istringstream lines(o.out);
        for (std::string line; std::getline(lines, line);) {
            // With the last argument false, bad JSON gives a discarded value instead of an
            // exception, and that is how plain text is told from answers.
            Json j = Json::parse(line, nullptr, false);
            if (j.is_discarded()) o.otherLines.push_back(line);
            else o.answers.push_back(j);
        }
        return o;
    }

    // The counter gives each script a file of its own, so a second one in the same test does not
    // overwrite the first.
    std::string Script(const std::string& text) {
        std::string path = dir.File("script" + std::to_string(++scripts) + ".txt");
        std::ofstream(path) << text;
        return path;
    }

    // Each call names the same save file, so a later run in the same test finds what an earlier
    // one stored.
    std::string Base() const { return "--headless --save '" + dir.File("save.db") + "' --scene ConsoleBare"; }

    TempDir dir;
    int scripts = 0;
};

TEST_F(GameProcessTest, ScriptAnswersEachCommandOnItsOwnLine) {
    const std::string shot = dir.File("shots/shot.png");
    Outcome o = Game(Base() + " --script '" + Script("# the bare fixture scene\n"
                                                     "tree\n"
                                                     "find \"Main Camera\"\n"
                                                     "get Canvas/HUD Transform position\n"
                                                     "set Canvas/HUD Transform position [7, 8, 0]\n"
                                                     "seconds 2\n"
                                                     "get Canvas/HUD Transform position\n"
                                                     "get Crate Rigidbody2D velocity\n"
                                                     "click Menu/Play\n"
                                                     "get Menu/Play/Label Text text\n"
                                                     "screenshot " + shot + "\n"
                                                     "store set selected 2\n"
                                                     "quit\n"
                                                     "store set selected 3\n") + "'");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(o.otherLines.empty()) << o.out;
    // Twelve commands up to and including quit; the comment line and the command after quit give
    // no answer. The indexes below follow that order, from 0 for tree to 11 for quit.
    ASSERT_EQ(o.answers.size(), 12u) << o.out << o.err;
    for (const Json& a : o.answers) EXPECT_TRUE(a.value("ok", false)) << a.dump();
    EXPECT_EQ(o.answers[0]["objects"], Json::parse(R"(["Canvas", "Canvas/HUD", "Main Camera", "Crate", "Menu", "Menu/Play", "Menu/Play/Label"])"));
    EXPECT_EQ(o.answers[1]["tag"], "MainCamera");
    EXPECT_EQ(o.answers[1]["components"], Json::parse(R"(["Transform", "Camera"])"));
    EXPECT_EQ(o.answers[2]["value"], Json::parse("[3.0, 4.0, 0.0]"));
    EXPECT_EQ(o.answers[4]["frame"], 120);
    // The position set before the two seconds ran is still there afterwards.
    EXPECT_EQ(o.answers[5]["value"], Json::parse("[7.0, 8.0, 0.0]"));
    // Physics ran: 100 steps of free fall reach about 2 s x 9.81 units/s.
    EXPECT_NEAR(o.answers[6]["value"][1].get<float>(), -19.6f, 0.3f) << o.answers[6].dump();

    // A click reaches the interface's button, whose click list relabels it.
    EXPECT_EQ(o.answers[7]["handled"], Json::parse(R"(["Button"])"));
    EXPECT_EQ(o.answers[8]["value"], "clicked");

    // The renderer drew the frame: the camera's background fills the picture.
    EXPECT_FALSE(o.answers[9].contains("blank")) << o.answers[9].dump();
    EXPECT_EQ(o.answers[9]["width"], 1280);
    std::string error;
    // Reads the picture back from disk, so the check covers the written file and not just the
    // answer.
    auto image = Texture::LoadFile(shot, error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width(), 1280);
    Color corner = image->PixelAt(2, 2);
    // One step of an 8-bit channel is about 0.004, so a tolerance of 0.01 covers the rounding.
    EXPECT_NEAR(corner.r, 0.2f, 0.01f);
    EXPECT_NEAR(corner.g, 0.4f, 0.01f);
    EXPECT_NEAR(corner.b, 0.8f, 0.01f);

    // The store is durable across runs; the line after quit never ran.
    Outcome next = Game(Base() + " --script '" + Script("store get selected\n") + "'");
    ASSERT_EQ(next.answers.size(), 1u) << next.out << next.err;
    // Had the line after quit run, this would be 3.
    EXPECT_EQ(next.answers[0]["int"], 2);
}

TEST_F(GameProcessTest, FailedCommandsSetTheExitStatusButTheScriptGoesOn) {
    Outcome o = Game(Base() + " --script '" + Script("get Nowhere Transform position\nframes 3\n") + "'");
    // One failure is enough: the status is 1 although the last command succeeded.
    EXPECT_EQ(o.status, 1);
    ASSERT_EQ(o.answers.size(), 2u) << o.out << o.err;
    EXPECT_FALSE(o.answers[0]["ok"].get<bool>());
    EXPECT_NE(o.answers[0]["error"].get<std::string>().find("Nowhere"), std::string::npos);
    EXPECT_EQ(o.answers[1]["frame"], 3);
}

TEST_F(GameProcessTest, ConsoleReadsStandardInput) {
    // No quit is sent: the end of the input closes the session, and that counts as a normal end.
    Outcome o = Game(Base() + " --console", "frames 4\nfind Canvas\n");
    EXPECT_EQ(o.status, 0) << o.err;
    ASSERT_EQ(o.answers.size(), 2u) << o.out << o.err;
    EXPECT_EQ(o.answers[0]["frame"], 4);
    EXPECT_TRUE(o.answers[1]["exists"].get<bool>());
}

TEST_F(GameProcessTest, StartFailuresAndBadOptions) {
    Outcome missing = Game("--headless --save '" + dir.File("save.db") + "' --scene NoSuchScene --script '" +
                           Script("frames 1\n") + "'");
    // The options were fine but the scene was not, so the reason comes as a JSON answer on
    // standard output. It is the only answer, as the script's "frames 1" never runs.
    EXPECT_EQ(missing.status, 1);
    ASSERT_EQ(missing.answers.size(), 1u) << missing.out << missing.err;
    EXPECT_FALSE(missing.answers[0]["ok"].get<bool>());
    EXPECT_NE(missing.answers[0]["error"].get<std::string>().find("NoSuchScene"), std::string::npos);

    Outcome unknown = Game("--headless --warp-speed");
    // A bad option has a status of its own, 2, and is explained as plain text with the usage on
    // standard error.
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("unknown option \"--warp-speed\""), std::string::npos) << unknown.err;
    EXPECT_NE(unknown.err.find("usage:"), std::string::npos);

    Outcome help = Game("--help");
    EXPECT_EQ(help.status, 0);
    // Help that was asked for goes to standard output and is no failure.
    EXPECT_NE(help.out.find("--script"), std::string::npos);
}

} // namespace
} // namespace ct::test
