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

std::string Garbage(size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        seed = seed * 1103515245u + 12345u;
        c = char(seed >> 16);
    }
    return bytes;
}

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
    for (int i = 0; i < 300; ++i) store->WriteText("k" + std::to_string(i), std::string(300, char('a' + i % 26)));
}

struct BadFile {
    const char* name;
    void (*make)(const std::string& path);
};

void PrintTo(const BadFile& file, std::ostream* out) { *out << file.name; }

const BadFile kBadFiles[] = {
    {"Garbage", [](const std::string& p) { WriteFile(p, Garbage(8192, 1)); }},
    {"PlainText", [](const std::string& p) { WriteFile(p, "coins=12\nlevel=3\n"); }},
    {"TruncatedToHalf",
     [](const std::string& p) {
         WriteRealSave(p);
         fs::resize_file(p, fs::file_size(p) / 2);
     }},
    {"TruncatedInsideHeader",
     [](const std::string& p) {
         WriteRealSave(p);
         fs::resize_file(p, 60);
     }},
    {"DamagedPage",
     [](const std::string& p) {
         WriteRealSave(p);
         std::string bytes = ReadFile(p);
         std::fill(bytes.begin() + 4096, bytes.begin() + 4096 + 64, '\xff');
         WriteFile(p, bytes);
     }},
    {"OtherAppsDatabase",
     [](const std::string& p) { Exec(p, "CREATE TABLE players(name TEXT, score INTEGER); INSERT INTO players VALUES('x', 1);"); }},
    {"OtherSchemaVersion",
     [](const std::string& p) {
         Exec(p, "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID; PRAGMA user_version = 9;");
     }},
    {"TableOfAnotherShape",
     [](const std::string& p) { Exec(p, "CREATE TABLE kv(id INTEGER PRIMARY KEY, key TEXT, value); PRAGMA user_version = 1;"); }},
};

class StoreRecoveryFixture : public StoreFixture {
protected:
    // Main files moved aside (not their sidecars), oldest name first.
    std::vector<std::string> AsideFiles() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder.Path())) {
            std::string name = entry.path().filename().string();
            if (name.rfind("save.db.corrupt-", 0) != 0) continue;
            if (name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal")) continue;
            found.push_back(entry.path().string());
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    void ExpectRecoveredFrom(const std::string& aside) {
        EXPECT_TRUE(Log::CapturedContains("save file " + path + " was unreadable"));
        EXPECT_TRUE(Log::CapturedContains("moved to " + aside + ", starting fresh"));
    }
};

class StoreRecovery : public StoreRecoveryFixture, public ::testing::WithParamInterface<BadFile> {};

TEST_P(StoreRecovery, BadFileIsKeptAsideAndAFreshStoreWorks) {
    ASSERT_NO_FATAL_FAILURE(GetParam().make(path));
    const std::string bad = ReadFile(path);
    Log::TakeCaptured();

    auto store = OpenStore();
    ASSERT_TRUE(store);
    std::vector<std::string> aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    ExpectRecoveredFrom(aside[0]);
    EXPECT_TRUE(ReadFile(aside[0]) == bad) << "the bad file must be kept byte for byte";
    EXPECT_FALSE(store->Has("k0"));
    store->WriteInt("fresh", 1);
    store.reset();

    Log::TakeCaptured();
    store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->ReadInt("fresh"), 1);
    EXPECT_FALSE(Log::CapturedContains("unreadable")) << "the fresh store must open cleanly";
    EXPECT_EQ(AsideFiles().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Files, StoreRecovery, ::testing::ValuesIn(kBadFiles),
                         [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

using StoreRecoveryMore = StoreRecoveryFixture;

TEST_F(StoreRecoveryMore, SidecarsTravelWithTheBadFile) {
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
    ASSERT_TRUE(OpenStore());
    WriteFile(path, second);
    Log::TakeCaptured();
    ASSERT_TRUE(OpenStore());

    std::vector<std::string> aside = AsideFiles();
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents = {ReadFile(aside[0]), ReadFile(aside[1])};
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

TEST_F(StoreRecoveryMore, SaveLockedByAnotherProcessIsLeftAlone) {
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        store->WriteInt("coins", 40);
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    Log::TakeCaptured();
    EXPECT_EQ(Store::Open(path), nullptr);
    EXPECT_TRUE(Log::CapturedContains("left untouched"));
    EXPECT_TRUE(AsideFiles().empty());
    sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->ReadInt("coins"), 40);
}

TEST_F(StoreRecoveryMore, WriteThatCannotLandIsLoggedAndLosesNothing) {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    store->WriteInt("coins", 40);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
    Log::TakeCaptured();
    store->WriteInt("coins", 99);
    EXPECT_TRUE(Log::CapturedContains("could not write key \"coins\""));
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_EQ(store->ReadInt("coins"), 40);
    store->WriteInt("coins", 41);
    EXPECT_EQ(store->ReadInt("coins"), 41);
}

} // namespace
} // namespace ct::testing
