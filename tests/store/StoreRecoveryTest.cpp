/*
 * Puts bad, locked, foreign, newer and older files where the save belongs, opens a store on them
 * and checks what became of both file and values. Unreadable files must be moved aside byte for
 * byte and replaced by a fresh store, while a save that is merely locked or too new must stay
 * where it is as the run goes on in memory. The tests build their files through raw SQLite or
 * plain file writes, empty the captured log just before the open they examine, then match its
 * messages. Stores are closed before a reopen, so that later reads prove what reached the disk.
 */
#include "store/StoreFixture.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

namespace ct::testing {
namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A linear congruential generator: the same seed gives the same bytes on each run, so a failure
// can be repeated. Bits 16 to 23 are used because the low bits of such a generator repeat after a
// short period.
std::string Garbage(size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        seed = seed * 1103515245u + 12345u;
        c = char(seed >> 16);
    }
    return bytes;
}

// A failed ASSERT leaves only this helper, not the test that called it; callers that must stop
// have to wrap the call in ASSERT_NO_FATAL_FAILURE.
void Exec(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// A real save big enough to span many pages, closed cleanly (no -wal left).
void WriteRealSave(const std::string& path) {
    auto store = Store::Open(path);
    ASSERT_TRUE(store);
    // 300 values of 300 bytes make 90,000 bytes of text, about 22 pages of 4096 bytes. The
    // truncation and page damage below rely on that size, and the recovery test looks for k0
    // afterwards.
    for (int i = 0; i < 300; ++i) store->WriteText("k" + std::to_string(i), std::string(300, char('a' + i % 26)));
}

// A plain function pointer is enough because the makers capture nothing; each one gets the path at
// which to leave its bad file.
struct BadFile {
    const char* name;
    void (*make)(const std::string& path);
};

// GoogleTest finds this by argument lookup and prints the name in place of the struct's raw bytes.
void PrintTo(const BadFile& file, std::ostream* out) { *out << file.name; }

const BadFile kBadFiles[] = {
    {"Garbage", [](const std::string& p) { WriteFile(p, Garbage(8192, 1)); }},
    {"PlainText", [](const std::string& p) { WriteFile(p, "coins=12\nlevel=3\n"); }},
    {"TruncatedToHalf",
     [](const std::string& p) {
         WriteRealSave(p);
         // The header survives whole but describes more pages than the file still has.
         fs::resize_file(p, fs::file_size(p) / 2);
     }},
    {"TruncatedInsideHeader",
     [](const std::string& p) {
         WriteRealSave(p);
         // SQLite's header takes 100 bytes, so at 60 the file still starts with the right
         // signature but the rest of the header is cut off.
         fs::resize_file(p, 60);
     }},
    {"DamagedPage",
     [](const std::string& p) {
         WriteRealSave(p);
         std::string bytes = ReadFile(p);
         // With 4096-byte pages this overwrites the first 64 bytes of the second page. The file
         // header stays good, so looking at the header alone would not reveal the damage.
         std::fill(bytes.begin() + 4096, bytes.begin() + 4096 + 64, '\xff');
         WriteFile(p, bytes);
     }},
    {"OtherAppsDatabase",
     [](const std::string& p) { Exec(p, "CREATE TABLE players(name TEXT, score INTEGER); INSERT INTO players VALUES('x', 1);"); }},
    {"OtherSchemaVersion",
     [](const std::string& p) {
         // The same table under user_version 1 is upgraded in place, as the last test shows; under
         // 0 the file must go aside.
         Exec(p, "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID; PRAGMA user_version = 0;");
     }},
    {"TableOfAnotherShape",
     [](const std::string& p) { Exec(p, "CREATE TABLE kv(id INTEGER PRIMARY KEY, key TEXT, value); PRAGMA user_version = 1;"); }},
    // Same column names as ours, other types: every write would fail.
    {"TableWithOtherColumnTypes",
     [](const std::string& p) { Exec(p, "CREATE TABLE kv(key INTEGER PRIMARY KEY, value); PRAGMA user_version = 1;"); }},
    {"TableWithoutChecksums",
     [](const std::string& p) {
         // Version 2 is what the store itself writes, so here the number is right and only the
         // missing sum column gives the file away.
         Exec(p, "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID; PRAGMA user_version = 2;");
     }},
};

// Holds the helpers without a parameter, so that the parameterised suite and the plain tests can
// share them.
class StoreRecoveryFixture : public StoreFixture {
protected:
    // Main files moved aside (not their sidecars), oldest name first.
    std::vector<std::string> AsideFiles() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder.Path())) {
            std::string name = entry.path().filename().string();
            if (name.rfind("save.db.corrupt-", 0) != 0) continue;
            // Sidecars keep their suffix after the move; counting them would make one bad save
            // look like several.
            if (name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal")) continue;
            found.push_back(entry.path().string());
        }
        // Directory order is unspecified, so sorting makes the result repeatable.
        std::sort(found.begin(), found.end());
        return found;
    }

    // Looks at the log captured since it was last emptied, so call it before the next
    // TakeCaptured.
    void ExpectRecoveredFrom(const std::string& aside) {
        EXPECT_TRUE(Log::CapturedContains("save file " + path + " was unreadable"));
        EXPECT_TRUE(Log::CapturedContains("moved to " + aside + ", starting fresh"));
    }
};

class StoreRecovery : public StoreRecoveryFixture, public ::testing::WithParamInterface<BadFile> {};

TEST_P(StoreRecovery, BadFileIsKeptAsideAndAFreshStoreWorks) {
    ASSERT_NO_FATAL_FAILURE(GetParam().make(path));
    // Taken before the store opens, since by the time it returns the file at this path is already
    // a new one.
    const std::string bad = ReadFile(path);
    // Some makers open a store of their own; their log lines must not count for the open under
    // test.
    Log::TakeCaptured();

    auto store = OpenStore();
    ASSERT_TRUE(store);
    std::vector<std::string> aside = AsideFiles();
    // Must stop the test on a mismatch, because aside[0] is read next.
    ASSERT_EQ(aside.size(), 1u);
    ExpectRecoveredFrom(aside[0]);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both files in full on a mismatch.
    EXPECT_TRUE(ReadFile(aside[0]) == bad) << "the bad file must be kept byte for byte";
    EXPECT_FALSE(store->Has("k0"));
    store->WriteInt("fresh", 1);
    store.reset();

    Log::TakeCaptured();
    store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->ReadInt("fresh"), 1);
    EXPECT_FALSE(Log::CapturedContains("unreadable")) << "the fresh store must open cleanly";
    // Still one: a second open must not take the fresh store for a bad file and move it too.
    EXPECT_EQ(AsideFiles().size(), 1u);
}

// The names become the last part of the test names, so they must be unique and hold only letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Files, StoreRecovery, ::testing::ValuesIn(kBadFiles),
                         [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

using StoreRecoveryMore = StoreRecoveryFixture;

TEST_F(StoreRecoveryMore, SidecarsTravelWithTheBadFile) {
    // Different seeds make the contents differ, so a sidecar moved under the wrong name would be
    // noticed.
    const std::string main = Garbage(4096, 2), wal = Garbage(5000, 3), shm = Garbage(32768, 4);
    WriteFile(path, main);
    WriteFile(path + "-wal", wal);
    WriteFile(path + "-shm", shm);

    auto store = OpenStore();
    ASSERT_TRUE(store);
    std::vector<std::string> aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    ExpectRecoveredFrom(aside[0]);
    EXPECT_TRUE(ReadFile(aside[0]) == main);
    // The log must take the main file's new name plus its own suffix, or SQLite would no longer
    // pair the two.
    EXPECT_TRUE(ReadFile(aside[0] + "-wal") == wal);
    // The -shm is only an index SQLite rebuilds from the log, so its bytes may change.
    EXPECT_TRUE(fs::exists(aside[0] + "-shm"));
    store->WriteText("after", "ok");
    store.reset();

    store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->ReadText("after"), "ok");
}

TEST_F(StoreRecoveryMore, RepeatedRecoveriesKeepEveryBadFile) {
    const std::string first = Garbage(3000, 5), second = Garbage(3000, 6);
    WriteFile(path, first);
    // The temporary store is closed by the end of this statement, before the next line overwrites
    // its file.
    ASSERT_TRUE(OpenStore());
    WriteFile(path, second);
    Log::TakeCaptured();
    ASSERT_TRUE(OpenStore());

    std::vector<std::string> aside = AsideFiles();
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents = {ReadFile(aside[0]), ReadFile(aside[1])};
    // Looks for the contents at either position, so the test does not depend on how the aside
    // names sort.
    EXPECT_NE(std::find(contents.begin(), contents.end(), first), contents.end());
    EXPECT_NE(std::find(contents.begin(), contents.end(), second), contents.end());
}

TEST_F(StoreRecoveryMore, HealthySaveWithLeftoverLogIsNotMoved) {
    // A copy taken while the store is open stands for a save whose process died:
    // the newest writes live only in the -wal beside it.
    const std::string copy = folder / "copy.db";
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        store->WriteInt("before", 1);
        store->WriteText("latest", "in the log");
        // Both copies are made while the store is open and no write runs between them. Closing
        // would fold the log into the main file and remove it.
        fs::copy_file(path, copy);
        fs::copy_file(path + "-wal", copy + "-wal");
    }
    Log::TakeCaptured();
    auto store = Store::Open(copy);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->ReadInt("before"), 1);
    EXPECT_EQ(store->ReadText("latest"), "in the log");
    EXPECT_FALSE(Log::CapturedContains("unreadable"));
}

TEST_F(StoreRecoveryMore, SaveLockedByAnotherProcessIsLeftAloneAndTheGamePlaysOn) {
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        store->WriteInt("coins", 40);
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // In WAL mode BEGIN EXCLUSIVE alone still lets others read; the exclusive locking mode shuts
    // readers out as well, so the store cannot even load the save.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    const std::string before = ReadFile(path);
    Log::TakeCaptured();
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        EXPECT_FALSE(store->Saving());
        EXPECT_FALSE(store->Problem().empty());
        EXPECT_TRUE(Log::CapturedContains("left untouched"));
        EXPECT_FALSE(Log::CapturedContains("moved to"));
        // The run goes on in memory.
        EXPECT_FALSE(store->WriteInt("coins", 41));
        EXPECT_EQ(store->ReadInt("coins"), 41);
    }
    EXPECT_TRUE(AsideFiles().empty());
    EXPECT_TRUE(ReadFile(path) == before);
    sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->Saving());
    // 40, not 41: what was written during a run in memory ends with that run and is not carried
    // into the file later.
    EXPECT_EQ(store->ReadInt("coins"), 40);
}

TEST_F(StoreRecoveryMore, WriteToABusySaveFailsLoudlyIsKeptAndLandsWithTheNextWrite) {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    store->WriteInt("coins", 40);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // Takes the write lock only. The open store can still read, unlike in the test above, but its
    // writes fail.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
    Log::TakeCaptured();
    EXPECT_FALSE(store->WriteInt("coins", 99));
    EXPECT_TRUE(Log::CapturedContains("could not save key \"coins\""));
    EXPECT_TRUE(Log::CapturedContains("failed"));
    // The game sees what it wrote; the file still holds the old value.
    EXPECT_EQ(store->ReadInt("coins"), 99);
    EXPECT_EQ(store->PendingWrites(), 1u);
    // A delete reports failure too, even for a key that was never written.
    EXPECT_FALSE(store->Delete("gone"));
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // One successful write carries the waiting one along: level goes in, coins follows with 99,
    // and the pending count drops from 1 to 0.
    EXPECT_TRUE(store->WriteInt("level", 3));
    EXPECT_EQ(store->PendingWrites(), 0u);
    EXPECT_TRUE(Log::CapturedContains("writable again"));
    // While the store is open, its reads could be answered from memory; only a reopen shows that
    // both values are in the file.
    store.reset();
    store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->ReadInt("coins"), 99);
    EXPECT_EQ(store->ReadInt("level"), 3);
}

TEST_F(StoreRecoveryMore, KeptWritesAreTriedOnceMoreWhenTheStoreCloses) {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(store->WriteText("record", "75;1245"));
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The lock is gone by now and no write has come since, so closing is the only chance for the
    // kept record to reach the file.
    store.reset();

    store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->ReadText("record"), "75;1245");
}

TEST_F(StoreRecoveryMore, SaveOfANewerGameIsLeftUntouched) {
    // Version 9 lies above the 2 that this store writes. Moving such a file aside would take the
    // save away from the newer game.
    Exec(path, "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value NOT NULL, sum INTEGER NOT NULL, extra) "
               "WITHOUT ROWID; PRAGMA user_version = 9;");
    const std::string before = ReadFile(path);
    Log::TakeCaptured();
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->Saving());
    EXPECT_TRUE(Log::CapturedContains("newer version"));
    store->WriteInt("coins", 1);
    store.reset();
    // Contrast this with the wrong versions and shapes in kBadFiles, which are moved.
    EXPECT_TRUE(AsideFiles().empty());
    EXPECT_TRUE(ReadFile(path) == before);
}

TEST_F(StoreRecoveryMore, LogLeftByAnotherDatabaseGoesAsideAndTheSaveStays) {
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        store->WriteInt("dimond", 500);
        store->WriteText("levelInfo0", "75;1245");
    }
    // Another database with writes still in its log, whose -wal lands beside the save.
    const std::string other = folder / "other.db";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
    // Automatic checkpoints are off so that the rows stay in the log instead of moving into
    // other.db.
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; CREATE TABLE t(x);"
                           "INSERT INTO t VALUES(randomblob(3000)), (randomblob(3000));",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Must come before sqlite3_close, because the last connection to close folds the log in and
    // deletes it.
    fs::copy_file(other + "-wal", path + "-wal");
    sqlite3_close(db);

    Log::TakeCaptured();
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->Saving());
    EXPECT_EQ(store->ReadInt("dimond"), 500);
    EXPECT_EQ(store->ReadText("levelInfo0"), "75;1245");
    EXPECT_TRUE(Log::CapturedContains("belongs to another database"));
    EXPECT_TRUE(AsideFiles().empty());
    // The stale log gets its own name pattern, which AsideFiles does not match, so it needs a
    // separate search.
    bool logKept = false;
    for (const auto& entry : fs::directory_iterator(folder.Path()))
        logKept = logKept || entry.path().filename().string().rfind("save.db-wal.stale-", 0) == 0;
    EXPECT_TRUE(logKept);
}

TEST_F(StoreRecoveryMore, NothingMovedMeansNoMovedLine) {
    // Only a garbage log and no save: nothing of the player's to move.
    WriteFile(path + "-wal", Garbage(5000, 7));
    Log::TakeCaptured();
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_FALSE(Log::CapturedContains("moved to"));
}

TEST_F(StoreRecoveryMore, SaveWrittenBeforeChecksumsIsUpgradedInPlace) {
    // The layout of version 1: the same key and value columns, but no checksum column.
    Exec(path, "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID; PRAGMA user_version = 1;"
               "INSERT INTO kv VALUES('dimond', 500), ('levelInfo0', '75;1245');");
    Log::TakeCaptured();
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->Saving());
        EXPECT_EQ(store->ReadInt("dimond"), 500);
        EXPECT_EQ(store->ReadText("levelInfo0"), "75;1245");
        // An upgrade is routine, so it must not log anything above Info.
        EXPECT_FALSE(LoggedWarning());
    }
    EXPECT_TRUE(AsideFiles().empty());
    // Asks SQLite directly, after the store has closed, since the store's own reads do not show
    // which version was written.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    std::string version;
    // The callback gets the row as text cells and returns 0 to carry on. If the query fails,
    // version stays empty and the comparison below fails.
    sqlite3_exec(db, "PRAGMA user_version", [](void* out, int, char** cells, char**) {
        *static_cast<std::string*>(out) = cells[0];
        return 0;
    }, &version, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(version, "2");
}

} // namespace
} // namespace ct::testing
