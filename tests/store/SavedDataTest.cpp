// The engine's access point to the store.
#include <gtest/gtest.h>

#include "platform/store/SavedData.h"
#include "support/TestEngine.h"

namespace ct {
namespace {

TEST(SavedDataTest, BareEngineGetsAnInMemoryStoreAndInstallReplacesIt) {
    auto engine = test::MakeBareEngine();
    Store& mem = SavedData::Of(*engine);
    // Written through one reference and read through a fresh lookup, so a new store per call would
    // fail.
    mem.WriteInt("dimond", 50);
    EXPECT_EQ(SavedData::Of(*engine).ReadInt("dimond"), 50) << "the same store on every call";

    test::TempDir dir;
    Store& file = SavedData::Install(*engine, Store::Open(dir.File("save.db")));
    // Installing starts from the file's own contents; nothing is carried over from the store in
    // memory.
    EXPECT_FALSE(file.Has("dimond"));
    file.WriteText("mainsettings", "1,1,0");
    EXPECT_EQ(SavedData::Of(*engine).ReadText("mainsettings"), "1,1,0");
}

} // namespace
} // namespace ct
