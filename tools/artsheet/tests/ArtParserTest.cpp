/*
 * Checks the parser by feeding it small art sources and comparing the resulting pixels, settings
 * or errors. Most tests append text to a shared header and parse it from memory; two tables drive
 * the frame operations and the error messages. The ArtFiles tests write real files to a temporary
 * folder instead, because palettes, includes and their lookup need a file system. Frames are
 * compared as rows of characters, so an expectation looks like the grid in the source.
 */
#include "ArtError.h"
#include "ArtParser.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Rows of a canvas, for readable expectations.
std::vector<std::string> Rows(const Canvas& c)
{
    std::vector<std::string> rows;
    for (int y = 0; y < c.Height(); ++y) {
        std::string row;
        for (int x = 0; x < c.Width(); ++x)
            row += c.At(x, y);
        rows.push_back(row);
    }
    return rows;
}

const char* kHeader =
    "color a #ff0000\n"
    "color b #00ff00\n"
    "color c b\n"
    "size 4 4\n";

// A sheet whose first animation "base" holds one asymmetric frame; `derived` follows as a
// second animation's only frame.
std::string WithDerived(const std::string& derived)
{
    // Both animations are `still`, as an animation of one frame is otherwise refused for not
    // moving. The operations follow a bare `frame` line, so they act on the frame it opened.
    return std::string(kHeader) +
           "anim base 100 still\n"
           "frame\n"
           "aab.\n"
           "a...\n"
           "....\n"
           "...b\n"
           "anim derived 100 still\n"
           "frame\n" +
           derived + "\n";
}

ArtSheet Parse(const std::string& text)
{
    // The path need not exist: the text is given directly, and the path serves as the file name in
    // errors, which the Errors tests compare.
    ArtParser parser;
    return parser.ParseText(text, "/virtual/sheet.art");
}

struct DerivedCase {
    const char* name;
    const char* ops;
    std::vector<std::string> expected;
};

class DerivedFrames : public ::testing::TestWithParam<DerivedCase> {};

TEST_P(DerivedFrames, ApplyInOrder)
{
    // The operations end up in the second animation, hence index 1; the size is asserted first so
    // that a missing animation ends the test before it is indexed.
    ArtSheet sheet = Parse(WithDerived(GetParam().ops));
    ASSERT_EQ(sheet.animations.size(), 2u);
    EXPECT_EQ(Rows(sheet.animations[1].frames[0].pixels), GetParam().expected);
}

// Some cases traced: rotating by 90 reads the left column of `base` from the bottom up, "..aa", as
// the new top row. In patchKeepsAndClears the patch starts at (1, 0): its 'b' covers an 'a', its
// '_' removes the 'b' at (2, 0), and its '.' leaves (1, 1) alone. In opsAfterShift the bottom 'b'
// is pushed off the canvas before the mirroring, so it does not come back. The last argument names
// each test after its case, so names must be unique and hold only characters that googletest
// accepts.
INSTANTIATE_TEST_SUITE_P(
    Ops, DerivedFrames,
    ::testing::Values(
        DerivedCase{"copy", "like base 0", {"aab.", "a...", "....", "...b"}},
        DerivedCase{"mirror", "like base 0 mirror", {".baa", "...a", "....", "b..."}},
        DerivedCase{"flip", "like base 0 flip", {"...b", "....", "a...", "aab."}},
        DerivedCase{"shift", "like base 0 shift 1 1", {"....", ".aab", ".a..", "...."}},
        DerivedCase{"shiftOut", "like base 0 shift -2 0", {"b...", "....", "....", ".b.."}},
        DerivedCase{"rotateClockwise", "like base 0 rotate 90", {"..aa", "...a", "...b", "b..."}},
        DerivedCase{"rotateHalf", "like base 0 rotate 180", {"b...", "....", "...a", ".baa"}},
        DerivedCase{"rotateBack", "like base 0 rotate 270", {"...b", "b...", "a...", "aa.."}},
        DerivedCase{"recolor", "like base 0\nrecolor ab", {"bbb.", "b...", "....", "...b"}},
        DerivedCase{"recolorErases", "like base 0\nrecolor b.", {"aa..", "a...", "....", "...."}},
        DerivedCase{"fill", "like base 0 fill c", {"ccc.", "c...", "....", "...c"}},
        DerivedCase{"erase", "like base 0\nerase 0 0 2 1", {"..b.", "a...", "....", "...b"}},
        DerivedCase{"patchKeepsAndClears", "like base 0\npatch 1 0\nb_\n.b",
                    {"ab..", "a.b.", "....", "...b"}},
        DerivedCase{"gridOverLike", "like base 0\n....\n.bb.\n....\n_...", {"aab.", "abb.", "....", "...b"}},
        DerivedCase{"opsAfterShift", "like base 0 shift 0 1 mirror", {"....", ".baa", "...a", "...."}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ArtParser, PartsDrawMirroredAndClipped)
{
    // Mirrored, the arm is "ba" over ".a"; at (3, 2) just its left column fits, leaving the 'b' at
    // (3, 2). Flipped, it is "a." over "ab"; at (-1, 2) its left column is cut off, leaving the
    // 'b' at (0, 3). The operations are given both on lines of their own and on the `frame` line.
    ArtSheet sheet = Parse(std::string(kHeader) +
                           "part arm\n"
                           "ab\n"
                           "a.\n"
                           "anim wave 50\n"
                           "frame\n"
                           "  draw arm 0 0\n"
                           "  draw arm 3 2 mirrored\n"
                           "frame draw arm -1 2 flipped\n");
    const ArtAnimation& wave = sheet.animations[0];
    ASSERT_EQ(wave.frames.size(), 2u);
    EXPECT_EQ(Rows(wave.frames[0].pixels), (std::vector<std::string>{"ab..", "a...", "...b", "...."}));
    EXPECT_EQ(Rows(wave.frames[1].pixels), (std::vector<std::string>{"....", "....", "....", "b..."}));
}

TEST(ArtParser, DurationsDirectionsPivotAndNine)
{
    // The first frame takes the animation's 80 ms and the second overrides it with 200. Mirroring
    // makes the second frame differ, so the animation counts as moving. The borders leave a centre
    // of 2x1 pixels in the 4x4 frame.
    ArtSheet sheet = Parse(std::string(kHeader) +
                           "nine 1 1 1 2\n"
                           "anim blink 80 pingpong\n"
                           "frame\na...\n....\n....\n....\n"
                           "frame 200 like blink 0 mirror\n");
    const ArtAnimation& blink = sheet.animations[0];
    EXPECT_EQ(blink.direction, "pingpong");
    EXPECT_EQ(blink.frames[0].durationMs, 80);
    EXPECT_EQ(blink.frames[1].durationMs, 200);
    // Default pivot: bottom centre.
    EXPECT_EQ(sheet.pivotX, 2);
    EXPECT_EQ(sheet.pivotY, 4);
    ASSERT_TRUE(sheet.nine.has_value());
    EXPECT_EQ(sheet.nine->bottom, 2);
    // A palette alias takes the colour of what it names.
    EXPECT_EQ(sheet.palette.Colour('c'), (Rgba{0, 255, 0, 255}));
}

// `line` counts from the start of the whole text, header included, and `message` is just a part of
// the expected text.
struct ErrorCase {
    const char* name;
    const char* text; // appended to kHeader (4 lines)
    int line;
    const char* message;
};

class Errors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(Errors, NameTheLine)
{
    const ErrorCase& c = GetParam();
    try {
        Parse(std::string(kHeader) + c.text);
        // Reached when parsing succeeds. FAIL records the failure and returns from the test, so a
        // missing error is not mistaken for a caught one.
        FAIL() << "no error for " << c.name;
    } catch (const ArtError& e) {
        EXPECT_EQ(e.Line(), c.line) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        EXPECT_EQ(e.File(), "/virtual/sheet.art");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Source, Errors,
    ::testing::Values(
        ErrorCase{"unknownColour", "anim a 10\nframe\na...\n.z..\n....\n....\n", 8, "column 2: 'z' is not in the palette"},
        ErrorCase{"rowWidth", "anim a 10\nframe\na...\n.a.\n", 8, "3 pixels wide"},
        ErrorCase{"gridTooShort", "anim a 10\nframe\na...\n....\n", 7, "frame grid is 4x2"},
        ErrorCase{"likeMissingFrame", "anim a 10\nframe\na...\n....\n....\n....\nframe like a 1\n", 11, "has no frame 1"},
        ErrorCase{"likeUnknownTag", "anim a 10\nframe like b 0\n", 6, "no animation 'b'"},
        ErrorCase{"doesNotMove", "anim a 10\nframe\na...\n....\n....\n....\nframe like a 0\n", 5, "does not move"},
        ErrorCase{"singleFrame", "anim a 10\nframe\na...\n....\n....\n....\n", 5, "does not move"},
        ErrorCase{"allEmpty", "anim a 10 still\nframe\n", 5, "only empty frames"},
        ErrorCase{"patchOutside", "anim a 10\nframe\npatch 3 3\naa\n", 8, "does not fit"},
        ErrorCase{"opOutsideFrame", "mirror\n", 5, "belongs inside a frame"},
        ErrorCase{"unknownStatement", "colour a #000000\n", 5, "unknown statement"},
        ErrorCase{"badColour", "color d #12345\n", 5, "neither #RRGGBB"},
        ErrorCase{"reservedChar", "color . #123456\n", 5, "cannot be a palette character"},
        ErrorCase{"badNumber", "anim a ten\n", 5, "not a whole number"},
        ErrorCase{"duplicateTag", "anim a 10\nframe\na...\n....\n....\n....\nframe mirror\nanim a 10\n", 12, "defined twice"},
        ErrorCase{"unknownPart", "anim a 10\nframe draw leg 0 0\n", 6, "no part 'leg'"},
        ErrorCase{"nineNoCentre", "nine 2 1 2 1\nanim a 10\nframe\na...\n....\n....\n....\nframe mirror\n", 0, "no centre"},
        ErrorCase{"badName", "anim run! 10\n", 5, "may hold only"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ArtParser, RotateQuarterNeedsSquare)
{
    // Canvas::Rotated throws std::invalid_argument for a 4x2 frame. The parser has to turn that
    // into an ArtError at the line of the operation, 7, since another exception type would escape
    // this catch and fail the test.
    try {
        Parse("color a #ff0000\nsize 4 2\nanim a 10\nframe\na...\n....\nframe like a 0 rotate 90\n");
        FAIL();
    } catch (const ArtError& e) {
        EXPECT_EQ(e.Line(), 7);
        EXPECT_NE(std::string(e.what()).find("square"), std::string::npos);
    }
}

// Real files: palette and include found in a folder above, errors inside an include point there.
class ArtFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test runs going on at the same time out of each other's folders.
        root_ = fs::temp_directory_path() / ("artsheet_test_" + std::to_string(::getpid()));
        fs::create_directories(root_ / "group");
        // The palette lies in the root while the sheets lie in group/, so finding it means looking
        // in the folder above. Its comment line and the word after the first colour must both be
        // accepted.
        Write("palette.pal", "# family\nk #102030 outline\nw #ffffff\n");
    }
    void TearDown() override { fs::remove_all(root_); }
    void Write(const std::string& rel, const std::string& text) { std::ofstream(root_ / rel) << text; }

    fs::path root_;
};

TEST_F(ArtFiles, PaletteAndIncludeAreFoundAbove)
{
    // The dot moves from x = 0 to x = 1, so the two frames differ and the second reads ".k".
    // Dependencies lists the source at 0, then the palette and the include in the order of their
    // statements.
    Write("shared.artinc", "part dot\nk\n");
    Write("group/sheet.art", "palette palette.pal\ninclude shared.artinc\nsize 2 1\nanim a 10\n"
                             "frame draw dot 0 0\nframe draw dot 1 0\n");
    ArtParser parser;
    ArtSheet sheet = parser.ParseFile(root_ / "group/sheet.art");
    EXPECT_EQ(sheet.name, "sheet");
    EXPECT_EQ(sheet.palette.Colour('k'), (Rgba{0x10, 0x20, 0x30, 0xff}));
    EXPECT_EQ(Rows(sheet.animations[0].frames[1].pixels), std::vector<std::string>{".k"});
    ASSERT_EQ(parser.Dependencies().size(), 3u);
    EXPECT_EQ(parser.Dependencies()[1], root_ / "palette.pal");
    EXPECT_EQ(parser.Dependencies()[2], root_ / "shared.artinc");
}

TEST_F(ArtFiles, ErrorsNameTheIncludedFile)
{
    Write("shared.artinc", "part dot\nk\n\npart bad\nkq\n");
    Write("group/sheet.art", "palette palette.pal\ninclude shared.artinc\n");
    try {
        ArtParser().ParseFile(root_ / "group/sheet.art");
        FAIL();
    } catch (const ArtError& e) {
        EXPECT_EQ(fs::path(e.File()), root_ / "shared.artinc");
        EXPECT_EQ(e.Line(), 5);
    }
}

TEST_F(ArtFiles, PaletteProblems)
{
    Write("twice.pal", "k #000000\nk #ffffff\n");
    Write("group/a.art", "palette twice.pal\n");
    Write("group/b.art", "palette nowhere.pal\n");
    Write("group/c.art", "include c.art\n");
    try {
        ArtParser().ParseFile(root_ / "group/a.art");
        FAIL();
    } catch (const ArtError& e) {
        EXPECT_EQ(e.Line(), 2);
        EXPECT_NE(std::string(e.what()).find("defined twice"), std::string::npos);
    }
    try {
        ArtParser().ParseFile(root_ / "group/b.art");
        FAIL();
    } catch (const ArtError& e) {
        EXPECT_EQ(e.Line(), 1);
        EXPECT_NE(std::string(e.what()).find("not found"), std::string::npos);
    }
    // An include of itself would recurse without end, so the parser has to give up at some depth
    // and say so.
    try {
        ArtParser().ParseFile(root_ / "group/c.art");
        FAIL();
    } catch (const ArtError& e) {
        EXPECT_NE(std::string(e.what()).find("too deeply"), std::string::npos);
    }
    // missing.art is never written, so this covers a source that cannot be opened, as opposed to a
    // palette that is not found.
    try {
        ArtParser().ParseFile(root_ / "group/missing.art");
        FAIL();
    } catch (const ArtError& e) {
        EXPECT_NE(std::string(e.what()).find("cannot read"), std::string::npos);
    }
}

} // namespace
