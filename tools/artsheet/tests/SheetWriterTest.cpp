/*
 * Parses a small sheet held in a string, then checks the planned grid, the JSON and the PNG made
 * from it. Two tests stay in memory, passing the parsed sheet to Plan and then Json; the last goes
 * through Write and reads the image back from a temporary folder. The expected positions all
 * follow from the 2x2 frame size and the three-column grid, so a change to the sample text shifts
 * them.
 */
#include "ArtParser.h"
#include "SheetWriter.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

// Three tags, five frames of 2x2: a 3x2 grid of frames with one cell left empty.
const char* kSheet =
    "color r #ff0000\n"
    "color g #00ff0080\n"
    "size 2 2\n"
    "pivot 1 1\n"
    "anim one 50\n"
    "frame\nr.\n..\n"
    "frame like one 0 mirror\n"
    "anim two 70 reverse\n"
    "frame\n..\n.g\n"
    "frame 90 like two 0 shift -1 0\n"
    "anim three 10 still\n"
    "frame\ngg\ngg\n";

// `extra` goes in front of the sample, so added lines are parsed first. The path supplies the name
// that the tests expect back as things.png and things.json.
ArtSheet Sheet(const std::string& extra = "")
{
    ArtParser parser;
    return parser.ParseText(extra + kSheet, "/virtual/things.art");
}

TEST(SheetWriter, JsonDescribesFramesTagsAndPivot)
{
    ArtSheet sheet = Sheet();
    SheetWriter::Layout layout = SheetWriter::Plan(sheet);
    EXPECT_EQ(layout.columns, 3);
    EXPECT_EQ(layout.rows, 2);
    nlohmann::json j = nlohmann::json::parse(SheetWriter::Json(sheet, layout));

    const auto& frames = j["frames"];
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_EQ(frames[0]["filename"], "one 0");
    EXPECT_EQ(frames[3]["filename"], "two 1");
    // "frame 90" overrides its tag's 70, while the frame before it gives no time and takes the
    // tag's.
    EXPECT_EQ(frames[3]["duration"], 90);
    EXPECT_EQ(frames[2]["duration"], 70);
    // Fourth frame: second row, first column.
    EXPECT_EQ(frames[3]["frame"], (nlohmann::json{{"x", 0}, {"y", 2}, {"w", 2}, {"h", 2}}));
    EXPECT_EQ(frames[2]["frame"]["x"], 4);

    const auto& meta = j["meta"];
    EXPECT_EQ(meta["image"], "things.png");
    EXPECT_EQ(meta["size"], (nlohmann::json{{"w", 6}, {"h", 4}}));
    ASSERT_EQ(meta["frameTags"].size(), 3u);
    // `from` and `to` count frames across the whole sheet and are both inclusive: tag one holds 0
    // and 1, so tag two runs from 2 to 3.
    EXPECT_EQ(meta["frameTags"][1], (nlohmann::json{{"name", "two"}, {"from", 2}, {"to", 3}, {"direction", "reverse"}}));
    EXPECT_EQ(meta["frameTags"][2]["from"], 4);
    EXPECT_EQ(meta["frameTags"][2]["to"], 4);
    EXPECT_EQ(meta["pivot"], (nlohmann::json{{"x", 1}, {"y", 1}}));
    EXPECT_EQ(meta["pixelsPerUnit"], 16);
    EXPECT_FALSE(meta.contains("slices"));
}

TEST(SheetWriter, NineSliceBecomesASlice)
{
    ArtSheet sheet = Sheet("color k #000000\n");
    sheet.frameWidth = 2;
    sheet.nine = NineSlice{0, 0, 1, 1};
    nlohmann::json j = nlohmann::json::parse(SheetWriter::Json(sheet, SheetWriter::Plan(sheet)));
    const auto& key = j["meta"]["slices"][0]["keys"][0];
    EXPECT_EQ(j["meta"]["slices"][0]["name"], "nine");
    EXPECT_EQ(key["bounds"], (nlohmann::json{{"x", 0}, {"y", 0}, {"w", 2}, {"h", 2}}));
    EXPECT_EQ(key["center"], (nlohmann::json{{"x", 0}, {"y", 0}, {"w", 1}, {"h", 1}}));
}

TEST(SheetWriter, PngHoldsEachFrameInItsCell)
{
    // The process id keeps test runs going on at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("artsheet_png_" + std::to_string(::getpid()));
    SheetWriter::Write(Sheet(), dir);
    ASSERT_TRUE(fs::exists(dir / "things.json"));
    SDL_Surface* loaded = IMG_Load((dir / "things.png").string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // Conversion fixes the byte order to R, G, B, A whatever format the loader chose, which `at`
    // relies on.
    SDL_Surface* png = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(png, nullptr);
    auto at = [&](int x, int y) {
        const Uint8* p = static_cast<const Uint8*>(png->pixels) + y * png->pitch + x * 4;
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(png->w, 6);
    EXPECT_EQ(png->h, 4);
    EXPECT_EQ(at(0, 0), (std::array<int, 4>{255, 0, 0, 255}));  // one 0: top-left
    EXPECT_EQ(at(1, 0)[3], 0);
    // Cell 1 starts at x = 2 and mirroring turns "r." into ".r", so the red pixel lands on 2 + 1 =
    // 3.
    EXPECT_EQ(at(3, 0), (std::array<int, 4>{255, 0, 0, 255}));  // one 1: mirrored
    EXPECT_EQ(at(5, 1), (std::array<int, 4>{0, 255, 0, 128})); // two 0: alpha kept
    // Cell 3 starts at (0, 2); the shift moves the pixel from (1, 1) to (0, 1) within it, giving
    // (0, 3).
    EXPECT_EQ(at(0, 3), (std::array<int, 4>{0, 255, 0, 128})); // two 1: shifted left
    EXPECT_EQ(at(1, 3)[3], 0);
    EXPECT_EQ(at(4, 3)[3], 0); // the unused cell stays transparent
    SDL_FreeSurface(png);
    fs::remove_all(dir);
}

} // namespace
