// A good save meeting a machine in trouble (full disk, no permission, I/O
// errors) is never moved or changed: the game plays on in memory and tries the
// file again at the next start.
#include "store/FaultVfs.h"
#include "store/StoreFixture.h"

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace ct::testing {
namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Fault {
    const char* name;
    void (*apply)(FaultPlan& plan);
    /// Whether the file's values can still be read under this fault.
    bool readable;
};

void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

const Fault kFaults[] = {
    {"NoPermission", [](FaultPlan& p) { p.openError = SQLITE_CANTOPEN; }, false},
    {"ReadError", [](FaultPlan& p) { p.readError = SQLITE_IOERR_READ; }, false},
    {"FullDisk", [](FaultPlan& p) { p.writeError = SQLITE_FULL; }, true},
    {"WriteError", [](FaultPlan& p) { p.writeError = SQLITE_IOERR_WRITE; }, true},
};

class StoreTrouble : public StoreFixture, public ::testing::WithParamInterface<Fault> {
protected:
    bool AnythingAside() const {
        for (const auto& entry : fs::directory_iterator(folder.Path()))
            if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return true;
        return false;
    }
};

TEST_P(StoreTrouble, GoodSaveIsLeftAsItIsAndTheGamePlaysOn) {
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        store->WriteInt("dimond", 500);
        store->WriteText("levelInfo0", "75;1245");
    }
    const std::string before = ReadFile(path);
    Log::TakeCaptured();
    {
        FaultVfs vfs;
        vfs.plan().target = path;
        GetParam().apply(vfs.plan());
        auto store = OpenStore();
        ASSERT_TRUE(store);
        if (GetParam().readable) {
            EXPECT_EQ(store->ReadInt("dimond"), 500);
            EXPECT_EQ(store->ReadText("levelInfo0"), "75;1245");
        }
        // Whether the trouble shows at start-up or at the first write, the
        // write is reported as failed, and the game reads back what it wrote.
        EXPECT_FALSE(store->WriteInt("dimond", 620));
        EXPECT_EQ(store->ReadInt("dimond"), 620);
        EXPECT_TRUE(!store->Saving() || Log::CapturedContains("failed")) << "a failed write must say so";
        if (!store->Saving()) {
            EXPECT_FALSE(store->Problem().empty());
            EXPECT_TRUE(Log::CapturedContains("left untouched"));
        }
        EXPECT_FALSE(Log::CapturedContains("moved to"));
        EXPECT_FALSE(Log::CapturedContains("starting fresh"));
    }
    EXPECT_FALSE(AnythingAside());
    EXPECT_TRUE(ReadFile(path) == before) << "the save must stay byte for byte";

    // Trouble over: the next start has everything.
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->Saving());
    EXPECT_EQ(store->ReadInt("dimond"), 500);
    EXPECT_EQ(store->ReadText("levelInfo0"), "75;1245");
}

TEST_P(StoreTrouble, SaveThatNeedsAnUpgradeIsLeftAsItIs) {
    // A save from before checksums must be rewritten on open, which the trouble may forbid.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
                           "PRAGMA user_version = 1; INSERT INTO kv VALUES('dimond', 500);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const std::string before = ReadFile(path);
    {
        FaultVfs vfs;
        vfs.plan().target = path;
        GetParam().apply(vfs.plan());
        auto store = OpenStore();
        ASSERT_TRUE(store);
        EXPECT_FALSE(store->Saving());
        if (GetParam().readable) {
            EXPECT_EQ(store->ReadInt("dimond"), 500);
        }
    }
    EXPECT_FALSE(AnythingAside());
    EXPECT_TRUE(ReadFile(path) == before);
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->ReadInt("dimond"), 500);
}

INSTANTIATE_TEST_SUITE_P(Faults, StoreTrouble, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

} // namespace
} // namespace ct::testing
