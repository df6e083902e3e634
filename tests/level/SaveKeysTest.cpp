// The text formats of the saved data: joining, splitting and reading numbers
// back, with the store keeping what it was given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/SaveKeys.h"
#include "platform/store/SavedData.h"
#include "support/TestEngine.h"

namespace ct {
namespace {

using Fields = std::vector<std::string>;

// Pins down the text formats of the save: lists joined by a separator, whole numbers as plain
// decimals, and the keys of the level records. The cases go from splitting and joining to parsing,
// and the last test sends joined values through a real store and reads them back the same way.
// Position carries the meaning in these lists, so an empty field has to survive.
TEST(SaveKeysTest, SplitKeepsEveryFieldEmptyOnesIncluded) {
    struct Row {
        const char* text;
        char separator;
        Fields want;
    };
    // A text with n separators gives n + 1 fields, so "," gives two empty ones and the empty text
    // gives one. Pairs split at ';' keep their inner commas for a second split.
    const Row rows[] = {
        {"1,0,0,0", ',', {"1", "0", "0", "0"}},
        {"5,5,5,5", ',', {"5", "5", "5", "5"}},
        {"1,1,2", ',', {"1", "1", "2"}},
        {"75;1245", ';', {"75", "1245"}},
        {"-120,40;0,0;300,-7;12,12", ';', {"-120,40", "0,0", "300,-7", "12,12"}},
        {"1,,0", ',', {"1", "", "0"}},
        {",", ',', {"", ""}},
        {"", ',', {""}},
        {"solo", ',', {"solo"}},
    };
    for (const Row& r : rows) EXPECT_EQ(SaveKeys::Split(r.text, r.separator), r.want) << '"' << r.text << '"';
}

TEST(SaveKeysTest, JoinIsTheInverseOfSplit) {
    const char* values[] = {"1,0,0,0", "0,3,12,1", "1,1,2", "1,,0", ""};
    for (const char* v : values) EXPECT_EQ(SaveKeys::Join(SaveKeys::Split(v, ','), ','), v);
    EXPECT_EQ(SaveKeys::Join({"75", "1200"}, ';'), "75;1200");
    // The inverse holds from text to text only: an empty list joins to "", which Split turns into
    // one empty field.
    EXPECT_EQ(SaveKeys::Join({}, ','), "");
}

TEST(SaveKeysTest, ParseIntTakesPlainDecimalsOnly) {
    struct Row {
        const char* text;
        bool ok;
        int want;
    };
    // The smallest int is written as a subtraction because 2147483648 by itself does not fit an
    // int. One past the largest value must be refused, not wrapped round.
    const Row rows[] = {
        {"0", true, 0},          {"3", true, 3},         {"-120", true, -120},
        {"2147483647", true, 2147483647}, {"-2147483648", true, -2147483647 - 1},
        {"", false, 0},          {" 3", false, 0},       {"3 ", false, 0},
        {"+3", false, 0},        {"1.5", false, 0},      {"x", false, 0},
        {"2147483648", false, 0}, {"-", false, 0},       {"3a", false, 0},
    };
    for (const Row& r : rows) {
        // A marker that no row wants, so an output touched by a failed parse would show.
        int value = 77;
        EXPECT_EQ(SaveKeys::ParseInt(r.text, value), r.ok) << '"' << r.text << '"';
        EXPECT_EQ(value, r.ok ? r.want : 77) << "a bad text leaves the value alone: \"" << r.text << '"';
    }
}

TEST(SaveKeysTest, LevelRecordKeysCountFromZero) {
    EXPECT_EQ(SaveKeys::LevelInfo(0), "levelInfo0");
    EXPECT_EQ(SaveKeys::LevelInfo(23), "levelInfo23");
}

TEST(SaveKeysTest, ValuesBuiltHereSurviveTheStore) {
    auto engine = test::MakeBareEngine();
    Store& store = SavedData::Of(*engine);
    store.WriteText(SaveKeys::kBoosters, SaveKeys::Join({"5", "4", "0", "5"}, ','));
    store.WriteText(SaveKeys::LevelInfo(0), SaveKeys::Join({"75", "1245"}, ';'));
    EXPECT_EQ(SaveKeys::Split(store.ReadText(SaveKeys::kBoosters), ','), (Fields{"5", "4", "0", "5"}));
    // The key is spelled out here, while the write went through LevelInfo(0), so a change to the
    // key's text would fail the test.
    Fields record = SaveKeys::Split(store.ReadText("levelInfo0"), ';');
    ASSERT_EQ(record.size(), 2u);
    int t = 0, s = 0;
    EXPECT_TRUE(SaveKeys::ParseInt(record[0], t));
    EXPECT_TRUE(SaveKeys::ParseInt(record[1], s));
    EXPECT_EQ(t, 75);
    EXPECT_EQ(s, 1245);
}

} // namespace
} // namespace ct
