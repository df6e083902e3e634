/*
 * Checks what a healthy store promises about keys and values: what is written comes back exactly,
 * both from the open store and after closing and reopening it. An int can also be read as its
 * decimal text, while text reads as an int only if it is exactly one; otherwise the read gives 0
 * and a warning. Absent keys give 0 or empty text without a warning. The last tests turn to paths:
 * folders made on demand, places where no file can live, and the default location.
 */
#include "store/StoreFixture.h"

#include <climits>
#include <filesystem>
#include <fstream>
#include <variant>
#include <vector>

namespace ct::testing {
namespace {

using Value = std::variant<int, std::string>;

// Which alternative the value holds decides how the entry is written and checked.
struct Entry {
    std::string key;
    Value value;
};

void WriteEntry(Store& store, const Entry& e) {
    // get_if gives null when the entry holds text, which sends it to the other branch.
    if (const int* i = std::get_if<int>(&e.value))
        store.WriteInt(e.key, *i);
    else
        store.WriteText(e.key, std::get<std::string>(e.value));
}

void ExpectEntry(Store& store, const Entry& e) {
    // Adds the key to each failure message below, since the same lines run for many entries.
    SCOPED_TRACE("key \"" + e.key + "\"");
    EXPECT_TRUE(store.Has(e.key));
    if (const int* i = std::get_if<int>(&e.value)) {
        EXPECT_EQ(store.ReadInt(e.key), *i);
        // An int must also read as text: the entry -1 has to come back as "-1".
        EXPECT_EQ(store.ReadText(e.key), std::to_string(*i));
    } else {
        EXPECT_EQ(store.ReadText(e.key), std::get<std::string>(e.value));
    }
}

using StoreValues = StoreFixture;

TEST_F(StoreValues, SurviveCloseAndReopen) {
    // Covers both ends of the int range, empty and large text, and text with NUL bytes. That last
    // one passes its length, 5, because a plain literal would stop at the first NUL.
    const std::vector<Entry> entries = {
        {"zero", 0},
        {"minus one", -1},
        {"max", INT_MAX},
        {"min", INT_MIN},
        {"coins", 1234},
        {"empty text", std::string()},
        {"name", std::string("Ada")},
        {"lines", std::string("first\nsecond\r\nthird\t")},
        {"nul inside", std::string("a\0b\0c", 5)},
        {"accents", std::string("Crème brûlée, Größe, Ёлка")},
        {"big", std::string(200000, 'x')},
    };
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        for (const Entry& e : entries) WriteEntry(*store, e);
        // The first check could be met from memory; the one after the reopen has to come from the
        // file.
        for (const Entry& e : entries) ExpectEntry(*store, e);
    }
    auto store = OpenStore();
    ASSERT_TRUE(store);
    for (const Entry& e : entries) ExpectEntry(*store, e);
    EXPECT_FALSE(LoggedWarning());
}

TEST_F(StoreValues, AbsentKeysReadAsDefaultsQuietly) {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    store->WriteInt("present", 7);
    // "PRESENT" and "present " differ from the stored key only by case or a trailing space, so
    // they prove that keys are matched exactly.
    for (const char* key : {"missing", "", "PRESENT", "present "}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(store->Has(key));
        EXPECT_EQ(store->ReadInt(key), 0);
        EXPECT_EQ(store->ReadText(key), "");
    }
    // Deleting a key that is not there must neither warn nor touch its neighbours.
    store->Delete("missing");
    EXPECT_EQ(store->ReadInt("present"), 7);
    EXPECT_FALSE(LoggedWarning());
}

TEST_F(StoreValues, EmptyTextIsPresentUnlikeAnAbsentKey) {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    store->WriteText("blank", "");
    // ReadText gives an empty string for blank and absent keys alike, so only Has can tell them
    // apart.
    EXPECT_TRUE(store->Has("blank"));
    store.reset();
    store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->Has("blank"));
    EXPECT_EQ(store->ReadText("blank"), "");
}

TEST_F(StoreValues, OverwriteSwitchesTypeBothWays) {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    store->WriteInt("slot", 5);
    store->WriteText("slot", "five");
    EXPECT_EQ(store->ReadText("slot"), "five");
    // The text "five" is no number, so the read yields 0 and logs a line naming the key.
    EXPECT_EQ(store->ReadInt("slot"), 0);
    EXPECT_TRUE(Log::CapturedContains("\"slot\""));
    // The failed int read must not have touched the text.
    EXPECT_EQ(store->ReadText("slot"), "five");

    store->WriteInt("slot", -12);
    EXPECT_EQ(store->ReadInt("slot"), -12);
    EXPECT_EQ(store->ReadText("slot"), "-12");
    store.reset();

    // The value's type must last as well: the int replaced a text before the close and must still
    // be an int now.
    store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->ReadInt("slot"), -12);
    store->WriteText("slot", "again");
    store.reset();
    store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->ReadText("slot"), "again");
}

// The warns field separates a genuine 0 from a failed read, since "0" and "abc" both give 0.
struct TextAsInt {
    const char* text;
    int expected;
    bool warns;
};

TEST_F(StoreValues, TextReadsAsIntOnlyWhenItIsExactlyOne) {
    // The cases sit on both sides of each limit: 2147483647 is read, while 2147483648 gives 0 with
    // a warning and is neither wrapped nor clamped.
    const TextAsInt cases[] = {
        {"42", 42, false},
        {"-7", -7, false},
        {"0", 0, false},
        {"2147483647", INT_MAX, false},
        {"-2147483648", INT_MIN, false},
        {"", 0, true},
        {"abc", 0, true},
        {"12abc", 0, true},
        {" 5", 0, true},
        {"5 ", 0, true},
        {"+5", 0, true},
        {"1.5", 0, true},
        {"0x10", 0, true},
        {"2147483648", 0, true},
        {"-2147483649", 0, true},
        {"99999999999999999999", 0, true},
    };
    auto store = OpenStore();
    ASSERT_TRUE(store);
    for (const TextAsInt& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        store->WriteText("value", c.text);
        // Drops whatever the write logged, so that a warning found below comes from ReadInt.
        Log::TakeCaptured();
        EXPECT_EQ(store->ReadInt("value"), c.expected);
        EXPECT_EQ(LoggedWarning(), c.warns);
        // A read must leave the stored text as it was, even when it could not be turned into an
        // int.
        EXPECT_EQ(store->ReadText("value"), c.text);
    }
}

TEST_F(StoreValues, DeleteRemovesOnlyThatKeyAndLasts) {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    store->WriteInt("a", 1);
    store->WriteText("b", "two");
    // Starts with the key to be deleted, so a delete that matched by prefix would show.
    store->WriteInt("ab", 3);
    store->Delete("a");
    EXPECT_FALSE(store->Has("a"));
    EXPECT_EQ(store->ReadInt("a"), 0);
    EXPECT_EQ(store->ReadText("b"), "two");
    EXPECT_EQ(store->ReadInt("ab"), 3);
    store->Delete("a");
    store.reset();

    store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->Has("a"));
    EXPECT_EQ(store->ReadText("b"), "two");
    EXPECT_EQ(store->ReadInt("ab"), 3);
    // A deleted key can be used again like a new one.
    store->WriteInt("a", 9);
    EXPECT_EQ(store->ReadInt("a"), 9);
}

TEST_F(StoreValues, OddKeysAreKeptApartAndExact) {
    // Keys that would go wrong if pasted into SQL, matched as patterns, cut at a NUL, or
    // normalised as Unicode.
    const std::vector<std::string> keys = {
        "it's",
        "say \"hi\"",
        "'; DROP TABLE kv; --",
        "\"); DELETE FROM kv; --",
        "back\\slash",
        "%_*?[]",
        "?1",
        "",
        " ",
        "key\nwith newline",
        std::string("a\0b", 3),
        "a",
        "ключ",
        "日本語のキー",
        "مفتاح",
        "emoji 🙂👍🏽",
        "e\xcc\x81",  // e + combining acute
        "\xc3\xa9",   // precomposed é: other bytes, so another key
        "\xef\xbb\xbf" "bom",
    };
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        for (size_t i = 0; i < keys.size(); ++i) {
            store->WriteInt(keys[i], int(i) + 100);
            // The prefix keeps these entries apart from the int ones, and the value repeats its
            // key, so a mix-up between two keys would show.
            store->WriteText("text:" + keys[i], "värde ✓ " + keys[i]);
        }
    }
    auto store = OpenStore();
    ASSERT_TRUE(store);
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE("key #" + std::to_string(i));
        EXPECT_EQ(store->ReadInt(keys[i]), int(i) + 100);
        EXPECT_EQ(store->ReadText("text:" + keys[i]), "värde ✓ " + keys[i]);
    }
    // Deleting "a\0b" must leave its prefix "a" (index 11) alone.
    store->Delete(std::string("a\0b", 3));
    // Index 11 plus 100 gives 111.
    EXPECT_EQ(store->ReadInt("a"), 111);
    EXPECT_FALSE(store->Has(std::string("a\0b", 3)));
    EXPECT_FALSE(LoggedWarning());
}

TEST_F(StoreValues, OpenCreatesMissingFolders) {
    // OpenStore uses the fixture's path, so changing it here redirects both opens below.
    path = folder / "one/two/three/save.db";
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        store->WriteInt("deep", 3);
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->ReadInt("deep"), 3);
}

TEST_F(StoreValues, OpenPlaysOnInMemoryWhereNoFileCanLive) {
    // An empty path gives no store at all, whereas an unusable folder further down still gives one
    // that works in memory.
    EXPECT_EQ(Store::Open(""), nullptr);
    EXPECT_TRUE(Log::CapturedContains("no save file path"));

    // A plain file where the folder should be.
    const std::string blocker = folder / "blocker";
    std::ofstream(blocker) << "keep me";
    Log::TakeCaptured();
    auto store = Store::Open(blocker + "/save.db");
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->Saving());
    EXPECT_TRUE(store->Problem().find("cannot create the save folder") != std::string::npos);
    EXPECT_TRUE(Log::CapturedContains("cannot create the save folder"));
    store->WriteInt("coins", 3);
    EXPECT_EQ(store->ReadInt("coins"), 3);
    store.reset();
    std::ifstream in(blocker);
    std::string kept;
    std::getline(in, kept);
    // The file that was in the way must not be replaced or emptied in the attempt to make a
    // folder.
    EXPECT_EQ(kept, "keep me");
}

TEST_F(StoreValues, DefaultPathIsInTheUsersDataFolder) {
#ifndef __linux__
    GTEST_SKIP() << "the data folder's location is per OS";
#endif
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied at once, because the pointer from getenv may stop being valid when setenv changes the
    // variable.
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", folder.Path().c_str(), 1);
    std::string expected = folder / "CrystalTrail/crystal-trail/save.db";
    // EXPECT rather than ASSERT, so that a mismatch does not skip restoring the environment for
    // later tests in this process.
    EXPECT_EQ(Store::DefaultPath(), expected);
    // An unset variable must be unset again, since setting it to an empty string would not be the
    // same state.
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

} // namespace
} // namespace ct::testing
