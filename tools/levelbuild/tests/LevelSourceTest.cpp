// Reading level sources: what a good one gives, and the line and message of a bad one.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "LevelError.h"
#include "LevelSource.h"

namespace levelbuild {
namespace {

const char* const kGood = R"(# a tiny level
theme meadow
time 90
next 4
music audio/music/level1.ogg
legend a prefabs/pickups/Apple.json
legend C prefabs/pickups/CrystalStone.json bottom
place prefabs/pickups/Diamond.json 2.5 3.25   # a note

map
.......
.a...C
S..~..F
#######
end
)";

TEST(LevelSource, ReadsSettingsLegendPlacementsAndTheMap)
{
    LevelSource l = ParseLevel(kGood, "good.level");
    EXPECT_EQ(l.timeBudget, 90);
    EXPECT_EQ(l.nextLevel, 4);
    EXPECT_EQ(l.music, "audio/music/level1.ogg");
    EXPECT_EQ(l.tileset, "sprites/world/meadow/tileset.json");
    EXPECT_EQ(l.backdrop, "sprites/world/bg_meadow.json#sky");
    EXPECT_EQ(l.nearHills, "sprites/world/parallax_meadow.json#near");
    ASSERT_EQ(l.legend.size(), 2u);
    // The legend line for 'a' names no anchor and gets Center; the one for 'C' asks for bottom.
    EXPECT_EQ(l.legend.at('a').anchor, Anchor::Center);
    EXPECT_EQ(l.legend.at('C').anchor, Anchor::Bottom);
    ASSERT_EQ(l.placements.size(), 1u);
    EXPECT_FLOAT_EQ(l.placements[0].x, 2.5f);
    EXPECT_FLOAT_EQ(l.placements[0].y, 3.25f);
    EXPECT_EQ(l.placements[0].line, 8);

    // Rows are padded to the widest; y counts from the bottom row.
    EXPECT_EQ(l.width(), 7);
    EXPECT_EQ(l.height(), 4);
    EXPECT_EQ(l.At(0, 0), '#');
    EXPECT_EQ(l.At(0, 1), 'S');
    EXPECT_EQ(l.At(6, 1), 'F');
    // Row 2 is ".a...C", six characters against a width of seven, so column 6 exists only through
    // the padding.
    EXPECT_EQ(l.At(6, 2), '.');
    // LineOfRow leads from a row counted upwards back to the source: row 3 is the line right after
    // "map" (10 + 1), row 0 the line just before "end".
    EXPECT_EQ(l.LineOfRow(3), 11);
    EXPECT_EQ(l.LineOfRow(0), 14);
}

TEST(LevelSource, ExplicitArtReplacesTheThemesAndAThemeIsOptional)
{
    // With no theme line the tileset has to come from the source itself, which the first statement
    // does here; the NoTileset case below covers a source with neither.
    LevelSource l = ParseLevel("tileset sprites/x.json\nhills sprites/f.json#a sprites/n.json#b\ntime 5\nnext 1\n"
                               "horizon 2.5\nmap\nS F\n###\nend\n",
                               "art.level");
    EXPECT_EQ(l.tileset, "sprites/x.json");
    EXPECT_EQ(l.farHills, "sprites/f.json#a");
    // No theme and no backdrop statement leave this empty rather than raising an error, so a
    // backdrop is optional where a tileset is not.
    EXPECT_EQ(l.backdrop, "");
    EXPECT_FLOAT_EQ(l.horizon, 2.5f);
    EXPECT_EQ(l.At(1, 1), '.');  // a space in the map is open
}

TEST(LevelSource, BlocksGroupsAndChildrenAndSetLinesOverSeveralLines)
{
    LevelSource l = ParseLevel("theme caves\ntime 9\nnext 2\n"
                               "block ledge 24 26 3 2\n"
                               "group wave in ledge\n"
                               "place prefabs/enemies/Pig.json 25 28 pig in wave\n"
                               "hide wave\n"
                               "place prefabs/mechanisms/Saw.json 3 4 saw\n"
                               "set saw . Saw {\n"
                               "  \"speed\": 0.2,\n"
                               "  \"a\": {\"b\": \"} {\"}\n"
                               "}   # a note { after it\n"
                               "set saw Blade Saw {\"speed\": 1}\n"
                               "map\nS.F\n###\nend\n",
                               "pieces.level");
    // Blocks, groups and prefabs share one list in source order: ledge, wave, pig, saw. The
    // indexes below rely on that.
    ASSERT_EQ(l.placements.size(), 4u);
    const Placement& ledge = l.placements[0];
    EXPECT_EQ(ledge.kind, PlacementKind::Block);
    // A block has no prefab, so code walking the placements must look at the kind before it uses
    // this path.
    EXPECT_EQ(ledge.prefab, "");
    EXPECT_FLOAT_EQ(ledge.x, 24);
    EXPECT_FLOAT_EQ(ledge.y, 26);
    EXPECT_EQ(ledge.w, 3);
    EXPECT_EQ(ledge.h, 2);
    EXPECT_EQ(l.placements[1].kind, PlacementKind::Group);
    EXPECT_EQ(l.placements[1].parent, "ledge");
    // The hide line comes two statements after the group, so it changes a placement already stored
    // instead of adding one.
    EXPECT_TRUE(l.placements[1].hidden);
    EXPECT_EQ(l.placements[2].parent, "wave");
    // Comparing addresses shows that Named hands out the stored placement itself and not a copy.
    EXPECT_EQ(l.Named("pig"), &l.placements[2]);
    EXPECT_EQ(l.Named("nobody"), nullptr);
    ASSERT_EQ(l.sets.size(), 2u);
    EXPECT_EQ(l.sets[0].line, 9);
    // The value "} {" holds braces inside a string, which must not count towards the nesting, and
    // the brace in the note after the closing one must not open anything. Parsing also fails on
    // trailing text, so this proves the stored fields end at the closing brace. Comparing parsed
    // values keeps line breaks and spacing out of it.
    EXPECT_EQ(nlohmann::json::parse(l.sets[0].fields), (nlohmann::json{{"speed", 0.2}, {"a", {{"b", "} {"}}}}));
    EXPECT_EQ(l.sets[1].path, "Blade");  // the line after the closing brace is a statement again
    EXPECT_EQ(l.At(2, 1), 'F');
}

// One faulty source and the error it must give. A line of 0 means the problem belongs to the file
// as a whole, such as a missing setting, and message is only a part of the expected text, so the
// wording around it may change.
struct Bad {
    const char* name;
    std::string text;
    int line;
    const char* message;
};

class BadSources : public ::testing::TestWithParam<Bad> {};

// Runs the parser for its exception alone: a source that parses fails the test, and so does an
// error of another type, since just LevelError is caught.
TEST_P(BadSources, NameTheLineAndTheProblem)
{
    const Bad& b = GetParam();
    try {
        ParseLevel(b.text, "bad.level");
        FAIL() << "no error for " << b.name;
    } catch (const LevelError& e) {
        EXPECT_EQ(e.Line(), b.line) << e.what();
        EXPECT_NE(std::string(e.what()).find(b.message), std::string::npos) << e.what();
        const std::string prefix = b.line > 0 ? "bad.level:" + std::to_string(b.line) + ": error: " : "bad.level: error: ";
        // Searching backwards from position 0 can match only at the start, so this is a
        // starts-with test.
        EXPECT_EQ(std::string(e.what()).rfind(prefix, 0), 0u) << e.what();
    }
}

// The smallest map the parser takes: a spawn, a finish and a floor, four lines long.
const std::string kTail = "map\nS.F\n###\nend\n";
const std::string kHead = "theme meadow\ntime 60\nnext 1\n";

INSTANTIATE_TEST_SUITE_P(
    Sources, BadSources,
    ::testing::Values(
        Bad{"UnknownStatement", kHead + "speed 3\n" + kTail, 4, "unknown statement \"speed\""},
        Bad{"UnknownTheme", "theme moon\ntime 60\nnext 1\n" + kTail, 1, "unknown theme \"moon\" (themes: meadow"},
        Bad{"NoTime", "theme meadow\nnext 1\n" + kTail, 0, "no \"time\""},
        Bad{"ZeroTime", "theme meadow\ntime 0\nnext 1\n" + kTail, 2, "not a whole number of seconds above 0"},
        Bad{"FractionalTime", "theme meadow\ntime 9.5\nnext 1\n" + kTail, 2, "not a whole number"},
        Bad{"NoNext", "theme meadow\ntime 60\n" + kTail, 0, "no \"next\""},
        Bad{"NextZero", "theme meadow\ntime 60\nnext 0\n" + kTail, 3, "level index of 1 or more"},
        Bad{"TwiceTime", kHead + "time 70\n" + kTail, 4, "\"time\" is given twice"},
        Bad{"NoTileset", "time 60\nnext 1\n" + kTail, 0, "no tileset"},
        Bad{"NoMap", kHead, 0, "no map"},
        Bad{"UnclosedMap", kHead + "map\nS.F\n###\n", 4, "not closed"},
        Bad{"EmptyMap", kHead + "map\nend\n", 5, "no rows"},
        Bad{"StrayEnd", kHead + "end\n" + kTail, 4, "without a \"map\""},
        Bad{"UnknownGlyph", kHead + "map\nS.x.F\n#####\nend\n", 5, "column 3: 'x' is not a map character"},
        Bad{"TwoSpawns", kHead + "map\nS.S.F\n#####\nend\n", 5, "more than one 'S'"},
        Bad{"NoFinish", kHead + "map\nS...\n####\nend\n", 4, "no 'F'"},
        Bad{"LegendTakesABuiltIn", kHead + "legend # prefabs/a.json\n" + kTail, 4, "'#' has a fixed meaning"},
        Bad{"LegendTwice", kHead + "legend a prefabs/a.json\nlegend a prefabs/b.json\n" + kTail, 5, "'a' is given twice"},
        Bad{"LegendLongGlyph", kHead + "legend ab prefabs/a.json\n" + kTail, 4, "not a single character"},
        Bad{"LegendBadAnchor", kHead + "legend a prefabs/a.json top\n" + kTail, 4, "anchor \"top\""},
        Bad{"NotAPrefab", kHead + "legend a sprites/a.json\n" + kTail, 4, "not a prefab path"},
        Bad{"PlaceNotANumber", kHead + "place prefabs/a.json 1,5 2\n" + kTail, 4, "not a position"},
        Bad{"PlaceMissingY", kHead + "place prefabs/a.json 1\n" + kTail, 4, "expected \"place PREFAB X Y [ID"},
        Bad{"PlaceBadId", kHead + "place prefabs/a.json 1 2 saw-1\n" + kTail, 4, "\"saw-1\" is not an id"},
        Bad{"PlaceIdTwice", kHead + "place prefabs/a.json 1 2 s\nplace prefabs/a.json 3 2 s\n" + kTail, 5,
            "the id \"s\" is taken"},
        Bad{"PlaceFixedId", kHead + "place prefabs/a.json 1 2 camera\n" + kTail, 4, "the id \"camera\" is taken"},
        Bad{"SetUnknownId", kHead + "set saw1 . Saw {\"speed\": 1}\n" + kTail, 4, "no placement with the id \"saw1\""},
        Bad{"SetBeforePlace", kHead + "set s . Saw {}\nplace prefabs/a.json 1 2 s\n" + kTail, 4, "before this line"},
        Bad{"SetNotJson", kHead + "place prefabs/a.json 1 2 s\nset s . Saw {speed: 1}\n" + kTail, 5,
            "not a JSON object"},
        Bad{"HideUnknown", kHead + "hide s\n" + kTail, 4, "hide: no placement with the id \"s\""},
        Bad{"SetNoFields", kHead + "place prefabs/a.json 1 2 s\nset s . Saw\n" + kTail, 5,
            "expected \"set ID PATH COMPONENT {fields}\""},
        Bad{"SecondMap", kHead + kTail + kTail, 8, "one map"},
        Bad{"PlaceParentWithoutIn", kHead + "group g\nplace prefabs/a.json 1 2 s into g\n" + kTail, 5,
            "expected \"place PREFAB X Y [ID [in PARENT]]\""},
        Bad{"PlaceInUnknown", kHead + "place prefabs/a.json 1 2 s in g\n" + kTail, 4,
            "no group or block with the id \"g\" before this line"},
        Bad{"PlaceInAPrefab", kHead + "place prefabs/a.json 1 2 p\nplace prefabs/a.json 1 2 s in p\n" + kTail, 5,
            "no group or block with the id \"p\""},
        Bad{"BlockNoSize", kHead + "block b 1 2 3\n" + kTail, 4, "expected \"block ID X Y WIDTH HEIGHT [in PARENT]\""},
        Bad{"BlockZeroWide", kHead + "block b 1 2 0 2\n" + kTail, 4, "not a size of whole cells, 1 or more"},
        Bad{"BlockHalfCell", kHead + "block b 1 2 2.5 2\n" + kTail, 4, "not a size of whole cells"},
        Bad{"BlockIdTaken", kHead + "group b\nblock b 1 2 2 2\n" + kTail, 5, "block: the id \"b\" is taken"},
        Bad{"GroupBadId", kHead + "group a-b\n" + kTail, 4, "group: \"a-b\" is not an id"},
        Bad{"SetOnAGroup", kHead + "group g\nset g . Saw {}\n" + kTail, 5, "is a group or a block"},
        Bad{"SetNeverClosed", kHead + "place prefabs/a.json 1 2 s\nset s . Saw {\"a\": {\n\"b\": 1}\n" + kTail, 5,
            "braces are not closed"},
        Bad{"SetOverLinesNotJson", kHead + "place prefabs/a.json 1 2 s\nset s . Saw {\n\"a\": 1,\n}\n" + kTail, 5,
            "not a JSON object"}),
    [](const ::testing::TestParamInfo<Bad>& info) { return std::string(info.param.name); });

} // namespace
} // namespace levelbuild
