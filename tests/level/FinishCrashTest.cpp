// A first finish killed at any point of its writes: the wallet, the level
// record and the total score are found all as before the finish or all as
// after it, and the unlock is never behind them.
#include "FinishTestLevel.h"

#include "support/FaultVfs.h"

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace ct {
namespace {

using test::FinishTestLevel;

// Plays a first finish against a real save file and looks at what is left when its writes are cut
// off or refused. For each kill point a known save is written, a child process plays the finish
// and dies at that write, and the parent opens the file again and sorts the result into old, new
// or only unlocked. The kill point moves up by one until a child gets through alive. Another test
// holds the write lock from a second connection instead and checks that the refused writes reach
// the file later.
struct Saved {
    int dimond = 0, totalScore = 0, openLevel = 0;
    bool hasRecord = false;
    std::string record;
};

class FinishCrash : public FinishTestLevel {
protected:
    void SetUp() override {
        FinishTestLevel::SetUp();
        char pattern[] = "/tmp/ct-finish-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        path = folder + "/save.db";
    }
    void TearDown() override {
        FinishTestLevel::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    // Removes the -wal and -shm files along with the database, because a log left by a killed
    // child could otherwise affect the new file. The values written here must match the "before"
    // state in the test.
    void WriteBefore() {
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix, ec);
        auto s = Store::Open(path);
        ASSERT_TRUE(s && s->Saving());
        s->WriteText("mainsettings", "1,1,0");
        s->WriteInt("dimond", 30);
        s->WriteInt("totalScore", 100);
        s->WriteInt("OpenLevel", 0);
    }

    // Opens the file anew, as the next start of the game would, so SQLite recovers from an
    // interrupted write before anything is read.
    Saved ReadAfter() {
        auto s = Store::Open(path);
        Saved out;
        EXPECT_TRUE(s && s->Saving());
        if (!s) return out;
        out.dimond = s->ReadInt("dimond");
        out.totalScore = s->ReadInt("totalScore");
        out.openLevel = s->ReadInt("OpenLevel");
        out.hasRecord = s->Has("levelInfo0");
        out.record = s->ReadText("levelInfo0");
        return out;
    }

    /// Plays a first finish in a child process that kills itself before its
    /// `killAt`-th write to the save. Returns the writes made when the child
    /// got to the end alive, -1 when it was killed.
    int PlayFinish(int killAt) {
        int fds[2];
        if (pipe(fds) != 0) return -2;
        // The child works on a copy of the fixture, so its changes to engine and store never reach
        // the parent, and every round starts from the same state. Only the file and the pipe are
        // shared.
        pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            Log::SetEcho(false);
            int writes = -1;
            {
                // In place before the store is opened, so that the save's writes pass through it,
                // and alive until the engine has closed the store.
                testing::FaultVfs vfs;
                vfs.plan().target = path;
                vfs.plan().killAtWrite = killAt;
                store = &SavedData::Install(*engine, Store::Open(path));
                Load();
                Begin();
                gm->startTime = 120;
                gm->timeToEnd = 45;
                gm->totalScore = 1200 - 45;
                finish->OnTriggerEnter(*capsule);
                Run(4.1f);
                // Closing folds the log into the file: those writes count too.
                engine.reset();
                writes = vfs.plan().writes;
            }
            if (write(fds[1], &writes, sizeof writes) != ssize_t(sizeof writes)) _exit(3);
            // Leaves at once, so the child runs none of the test program's remaining tests or exit
            // handlers.
            _exit(0);
        }
        // The parent has to close its own writing end, or the read below would wait forever after
        // a child was killed without writing.
        close(fds[1]);
        int writes = -1;
        ssize_t got = read(fds[0], &writes, sizeof writes);
        close(fds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        // Only SIGKILL counts as the planned death. Any other signal, exit code or short read
        // gives -2, which the test treats as a failed run.
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return -1;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || got != ssize_t(sizeof writes)) return -2;
        return writes;
    }

    std::string folder, path;
};

TEST_F(FinishCrash, EveryWriteOfAFirstFinishLeavesAllOldOrAllNew) {
    const Saved before{30, 100, 0, false, ""};
    // The score is 1155 plus 45 s left, so 1200: the wallet gains 1200 / 50 = 24 and the total
    // 1200. The record holds the 75 s used and the score.
    const Saved after{30 + 1200 / 50, 100 + 1200, 1, true, "75;1200"};
    int killed = 0, sawOld = 0, sawNew = 0, sawUnlockOnly = 0;
    for (int killAt = 0;; ++killAt) {
        ASSERT_NO_FATAL_FAILURE(WriteBefore());
        int writes = PlayFinish(killAt);
        ASSERT_NE(writes, -2) << "the finish run failed on its own at kill point " << killAt;
        Saved s = ReadAfter();
        bool old = s.dimond == before.dimond && s.totalScore == before.totalScore && !s.hasRecord;
        bool fresh = s.dimond == after.dimond && s.totalScore == after.totalScore && s.hasRecord &&
                     s.record == after.record;
        EXPECT_TRUE(old || fresh) << "killed before write " << killAt << ": dimond " << s.dimond << ", totalScore "
                                  << s.totalScore << ", record " << (s.hasRecord ? s.record : "absent");
        EXPECT_TRUE(s.openLevel == 0 || s.openLevel == 1);
        if (fresh) {
            EXPECT_EQ(s.openLevel, 1) << "the unlock is written first";
        }
        // Each flag adds 0 or 1, so a round counts in at most one of the three.
        sawOld += old && s.openLevel == 0;
        sawUnlockOnly += old && s.openLevel == 1;
        sawNew += fresh;
        if (writes >= 0) {
            EXPECT_TRUE(fresh) << "a finish that ran to the end stores everything";
            EXPECT_GT(writes, 0);
            break;
        }
        ++killed;
        ASSERT_LT(killAt, 500) << "the finish never ran to the end";
    }
    // The kills fell before the unlock, between it and the payout, and after the payout.
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawUnlockOnly, 0);
    // More than one, because the final run that nobody killed counts here too; a second shows that
    // a kill also fell after the payout.
    EXPECT_GT(sawNew, 1);
    RecordProperty("killPoints", killed);
}

TEST_F(FinishCrash, AFinishOnABusySaveLogsItsWritesAsFailedAndLandsThemLater) {
    ASSERT_NO_FATAL_FAILURE(WriteBefore());
    store = &SavedData::Install(*engine, Store::Open(path));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    Load();
    Begin();
    gm->startTime = 120;
    gm->timeToEnd = 45;
    gm->totalScore = 1200 - 45;
    // Takes SQLite's write lock on the other connection, so the store can't write until the
    // rollback below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
    finish->OnTriggerEnter(*capsule);
    Run(4.1f);
    EXPECT_EQ(LogCount("Save: 1"), 0) << "a write that did not land is not reported as saved";
    EXPECT_TRUE(Log::CapturedContains("Save: 1 failed"));
    EXPECT_TRUE(Log::CapturedContains("could not save key"));
    // The game goes on with what it wrote.
    EXPECT_EQ(store->ReadInt("dimond"), 54);
    EXPECT_EQ(store->ReadText("levelInfo0"), "75;1200");
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_TRUE(store->WriteInt("selected", 0)) << "the next write takes the kept ones along";
    // Closes the store, so ReadAfter sees what is in the file and not what this one still holds in
    // memory.
    engine.reset();
    Saved s = ReadAfter();
    EXPECT_EQ(s.dimond, 54);
    EXPECT_EQ(s.totalScore, 1300);
    EXPECT_EQ(s.openLevel, 1);
    EXPECT_EQ(s.record, "75;1200");
}

} // namespace
} // namespace ct
