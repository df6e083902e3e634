// Bytes flipped on the disk: a value is read as it was written, or reported and
// read as absent, never silently as something else.
#include "store/StoreFixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace fs = std::filesystem;

namespace ct::testing {
namespace {

// Reads in binary so that no byte is translated; a file that cannot be opened comes back as an
// empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream dies at the end of the statement, which flushes and closes the file before
// the caller opens it as a database.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A save as the game leaves it after some play.
const std::map<std::string, std::string> kTexts = {
    {"unlockededCharacter", "1,0,1,0"}, {"boosters", "5,4,5,3"}, {"mainsettings", "1,1,2"},
    {"levelInfo0", "75;1245"},          {"levelInfo1", "81;1800"}, {"changeController", "-520,-250;-380,-250;480,-250;560,-120"},
};
// No key appears in both maps, so neither write loop below overwrites what the other stored.
const std::map<std::string, int> kInts = {
    {"OpenLevel", 2}, {"dimond", 612}, {"selected", 2}, {"totalScore", 3045},
};

class StoreDamage : public StoreFixture {};

TEST_F(StoreDamage, FlippedBytesNeverChangeAValueSilently) {
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        for (const auto& [key, text] : kTexts) store->WriteText(key, text);
        for (const auto& [key, value] : kInts) store->WriteInt(key, value);
    }
    // With a log left over, some values could live outside the main file, and flipping only the
    // main file would miss them.
    ASSERT_FALSE(fs::exists(path + "-wal")) << "the test flips bytes of a save closed cleanly";
    const std::string good = ReadFile(path);
    // Thousands of opens: on a memory file system when there is one, since
    // every open and close syncs.
    TempFolder scratch(fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp");
    ASSERT_FALSE(scratch.Path().empty());
    const std::string copy = scratch / "flipped.db";

    int silent = 0, reported = 0, intact = 0;
    // Every byte of the file, flipped in its low or its high bit by turns.
    for (size_t offset = 0; offset < good.size(); ++offset) {
        // The list holds one mask, so each offset costs one open: byte 0 is xored with 0x01, byte
        // 1 with 0x80. A second mask would double the run time.
        for (unsigned char mask : {offset % 2 ? 0x80 : 0x01}) {
            std::string bytes = good;
            bytes[offset] = char(bytes[offset] ^ mask);
            std::error_code ec;
            // Clears the last round's copy along with its sidecars and moved-aside files, which
            // share the name's start. A stale log beside the new copy would spoil the round.
            for (const auto& entry : fs::directory_iterator(scratch.Path()))
                if (entry.path().filename().string().rfind("flipped", 0) == 0) fs::remove(entry.path(), ec);
            WriteFile(copy, bytes);
            Log::TakeCaptured();
            auto store = Store::Open(copy);
            ASSERT_TRUE(store);
            bool warned = LoggedWarning();
            // A key that is absent does not count as changed; only a present key with another
            // value does.
            bool changed = false;
            for (const auto& [key, text] : kTexts)
                if (store->Has(key) && store->ReadText(key) != text) changed = true;
            for (const auto& [key, value] : kInts)
                if (store->Has(key) && store->ReadInt(key) != value) changed = true;
            // Checked again because a read can log a warning that opening did not.
            warned = warned || LoggedWarning();
            if (changed && !warned) {
                ++silent;
                // Does not stop the test, so one run lists each offending byte.
                ADD_FAILURE() << "byte " << offset << " ^ " << int(mask) << " changed a value without a word";
            }
            (warned ? reported : intact) += 1;
        }
    }
    EXPECT_EQ(silent, 0);
    RecordProperty("reported", reported);
    RecordProperty("intact", intact);
}

TEST_F(StoreDamage, DamagedValueIsReportedAtStartUpReadsAsAbsentAndIsReplacedByTheNextWrite) {
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        store->WriteInt("dimond", 612);
        store->WriteText("levelInfo0", "75;1245");
    }
    // Change the stored number behind the checksum's back.
    std::string bytes = ReadFile(path);
    // Searches for the key first and for the value from there on, so that the match belongs to
    // this entry.
    size_t at = bytes.find("levelInfo0");
    ASSERT_NE(at, std::string::npos);
    size_t value = bytes.find("75;1245", at);
    ASSERT_NE(value, std::string::npos);
    // Turns 75;1245 into 95;1245. The length stays the same, so the database structure is still
    // sound and only the checksum can tell.
    bytes[value] = '9';
    WriteFile(path, bytes);

    Log::TakeCaptured();
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_TRUE(Log::CapturedContains("save key \"levelInfo0\""));
    EXPECT_TRUE(Log::CapturedContains("damaged"));
    EXPECT_FALSE(store->Has("levelInfo0"));
    EXPECT_EQ(store->ReadText("levelInfo0"), "");
    // Damage to one entry must not cost the others.
    EXPECT_EQ(store->ReadInt("dimond"), 612);
    EXPECT_TRUE(store->WriteText("levelInfo0", "80;1300"));
    // Closes the store first, so that the next open has to read the replacement from the file.
    store.reset();
    Log::TakeCaptured();
    store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->ReadText("levelInfo0"), "80;1300");
    EXPECT_FALSE(LoggedWarning());
}

} // namespace
} // namespace ct::testing
