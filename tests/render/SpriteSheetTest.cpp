// Sprite sheets: the editor's "array" JSON, our pivot/pixelsPerUnit/slice keys,
// sprite paths, and messages for bad files.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>

#include "platform/core/AssetDatabase.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/SpriteSheet.h"
#include "support/TestEngine.h"

namespace ct {
namespace {

// Four 8x8 frames side by side: "run 0..2" (tag run) and "hit 0" (tag hit).
const char* kSheet = R"({"frames": [
  {"filename": "run 0", "frame": {"x": 0,  "y": 0, "w": 8, "h": 8}, "duration": 100},
  {"filename": "run 1", "frame": {"x": 8,  "y": 0, "w": 8, "h": 8}, "duration": 150},
  {"filename": "run 2", "frame": {"x": 16, "y": 0, "w": 8, "h": 8}, "duration": 200},
  {"filename": "hit 0", "frame": {"x": 24, "y": 0, "w": 8, "h": 8}, "duration": 50}],
 "meta": {"image": "sheet.png", "size": {"w": 32, "h": 8},
  "frameTags": [{"name": "run", "from": 0, "to": 2, "direction": "pingpong"},
                {"name": "hit", "from": 3, "to": 3, "direction": "forward"}],
  "pivot": {"x": 4, "y": 8}, "pixelsPerUnit": 8,
  "slices": [{"name": "nine", "keys": [{"frame": 0, "bounds": {"x": 0, "y": 0, "w": 8, "h": 8},
                                       "center": {"x": 2, "y": 1, "w": 3, "h": 4}}]}]}})";

// The stream is a temporary, so it closes at the end of the statement and the file is complete
// when the function returns. Binary mode keeps the newlines byte for byte.
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Frame i is filled with grey level 10 * (i + 1) so probes can tell frames apart.
void WriteSheetImage(const std::string& path) {
    // The size has to agree with the description: four 8-pixel frames make 32 x 8, and a frame
    // rectangle outside the image would make the load fail.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 8, 32, SDL_PIXELFORMAT_RGBA32);
    for (int i = 0; i < 4; ++i) {
        SDL_Rect r{i * 8, 0, 8, 8};
        Uint8 v = Uint8(10 * (i + 1));
        SDL_FillRect(s, &r, SDL_MapRGBA(s->format, v, v, v, 255));
    }
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(s);
}

// Gives each test its own directory holding the description and its image, with that directory as
// the only asset root, so tests can load by the short name "sheet.json". The directory is declared
// before the database and therefore outlives it.
class SheetFiles : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFile(dir.File("sheet.json"), kSheet);
        WriteSheetImage(dir.File("sheet.png"));
        assets.SetRoots({dir.path()});
        RegisterRenderAssets(assets);
    }
    test::TempDir dir;
    AssetDatabase assets;
};

TEST_F(SheetFiles, ReadsFramesTagsDurationsPivotAndSlices) {
    std::string error;
    auto sheet = assets.Load<SpriteSheet>("sheet.json", error);
    ASSERT_TRUE(sheet) << error;
    ASSERT_EQ(sheet->FrameCount(), 4);
    EXPECT_EQ(sheet->frames()[1].durationMs, 150);
    // Durations are written in milliseconds and read back in seconds: 200 becomes 0.2.
    EXPECT_FLOAT_EQ(sheet->frames()[2].duration(), 0.2f);
    EXPECT_EQ(sheet->frames()[3].rect, (PixelRect{24, 0, 8, 8}));

    const SheetTag* run = sheet->FindTag("run");
    ASSERT_TRUE(run);
    EXPECT_EQ(run->direction, TagDirection::PingPong);
    EXPECT_EQ(run->FrameCount(), 3);

    // Pivot (4, 8) px from the top-left of an 8x8 frame: middle of the bottom edge.
    auto first = sheet->FrameSprite(0);
    // The file measures the pivot in pixels down from the top, the sprite as a fraction up from
    // the bottom: x = 4 / 8 = 0.5, y = 1 - 8 / 8 = 0.
    EXPECT_FLOAT_EQ(first->pivot.x, 0.5f);
    EXPECT_FLOAT_EQ(first->pivot.y, 0.f);
    EXPECT_FLOAT_EQ(first->pixelsPerUnit, 8.f);
    // 8 pixels at 8 pixels per unit make one world unit on each side.
    EXPECT_EQ(first->WorldSize(), (Vector2{1, 1}));
    // The border is what the slice's center leaves of the 8x8 bounds: left 2, right 8 - 2 - 3 = 3,
    // top 1, bottom 8 - 1 - 4 = 3.
    EXPECT_EQ(first->border, (SliceBorder{2, 3, 3, 1}));  // left, bottom, right, top
    // The sprite's texture is the whole sheet, not a cut-out frame: x = 12 lies in frame 1, which
    // was filled with grey 10 * 2 = 20.
    EXPECT_EQ(first->texture->PixelAt(12, 4).r * 255.f, 20.f);
}

TEST_F(SheetFiles, TagFramesFollowTheDirection) {
    std::string error;
    auto sheet = assets.Load<SpriteSheet>("sheet.json", error);
    ASSERT_TRUE(sheet) << error;
    std::vector<int> order;
    std::vector<float> durations;
    for (const TagFrame& f : sheet->TagFrames("run")) {
        order.push_back(f.frame);
        durations.push_back(f.duration);
        // Compares pointers, so a tag must hand out the same sprite object as the frame it refers
        // to, not an equal copy.
        EXPECT_EQ(f.sprite, sheet->FrameSprite(f.frame));
    }
    // Ping-pong walks 0, 1, 2 and then back through the inner frames only. Frame 0 is not repeated
    // at the end, otherwise a loop would show it twice in a row.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 1}));
    EXPECT_EQ(durations, (std::vector<float>{0.1f, 0.15f, 0.2f, 0.15f}));
    // An unknown tag gives an empty list, not an error.
    EXPECT_TRUE(sheet->TagFrames("nope").empty());
}

TEST_F(SheetFiles, SpritePathsNameTagsTagFramesAndFilenames) {
    std::string error;
    auto sheet = assets.Load<SpriteSheet>("sheet.json", error);
    ASSERT_TRUE(sheet) << error;
    struct Case {
        const char* path;
        int frame;
    };
    // A bare tag means its first frame, "tag:n" counts from 0 within the tag, and "run 1" is no
    // tag but matches a frame's filename. "hit" gives 3 because that tag starts at sheet frame 3.
    for (Case c : {Case{"sheet.json#run", 0}, Case{"sheet.json#run:2", 2}, Case{"sheet.json#hit", 3},
                   Case{"sheet.json#run 1", 1}}) {
        auto sprite = assets.Load<Sprite>(c.path, error);
        ASSERT_TRUE(sprite) << c.path << ": " << error;
        // Pointer equality again: loading by path must reach the sheet already loaded above, not
        // build a second one with sprites of its own.
        EXPECT_EQ(sprite, sheet->FrameSprite(c.frame)) << c.path;
    }
}

TEST_F(SheetFiles, UnknownSpriteNamesTheFileAndTheTags) {
    std::string error;
    // A sheet holds many sprites, so a path without "#" is refused, and the message shows the form
    // to use.
    EXPECT_FALSE(assets.Load<Sprite>("sheet.json", error));
    EXPECT_NE(error.find("sheet.json#<tag>"), std::string::npos) << error;
    EXPECT_FALSE(assets.Load<Sprite>("sheet.json#jump", error));
    EXPECT_NE(error.find("sheet.json"), std::string::npos) << error;
    EXPECT_NE(error.find("run, hit"), std::string::npos) << error;
    // The tag run covers frames 0 to 2, so index 3 is the first one past its end.
    EXPECT_FALSE(assets.Load<Sprite>("sheet.json#run:3", error));
    EXPECT_NE(error.find("has 3 frames"), std::string::npos) << error;
}

TEST_F(SheetFiles, MissingImageNamesItsPath) {
    // SetUp has already written both files, so the description still parses and the image alone is
    // missing.
    std::filesystem::remove(dir.File("sheet.png"));
    std::string error;
    EXPECT_FALSE(assets.Load<SpriteSheet>("sheet.json", error));
    EXPECT_NE(error.find("sheet.json"), std::string::npos) << error;
    // The message must hold the full path on disk, not just the "sheet.png" written in the
    // description.
    EXPECT_NE(error.find(dir.File("sheet.png")), std::string::npos) << error;
}

TEST(SheetErrors, BadDescriptionsSayWhatIsWrong) {
    struct Case {
        const char* json;
        const char* fragment;
    };
    // Each description breaks one rule, and the fragment is the part of the message that
    // identifies it. For example, a frame at x = 4 with width 8 ends at 12, past the 8-pixel
    // image, and a tag running to frame 4 needs five frames where there is one.
    const Case cases[] = {
        {R"({"frames": {}, "meta": {"image": "a.png"}})", "array form"},
        {R"({"frames": [], "meta": {}})", "meta.image"},
        {R"({"frames": [{"filename": "a", "frame": {"x": 0, "y": 0, "w": 8}}], "meta": {"image": "a.png"}})",
         "frame 0 (\"a\")"},
        {R"({"frames": [{"frame": {"x": 0, "y": 0, "w": 8, "h": 8}}],
             "meta": {"image": "a.png", "frameTags": [{"name": "t", "from": 0, "to": 4}]}})",
         "outside the 1 frames"},
        {R"({"frames": [{"frame": {"x": 0, "y": 0, "w": 8, "h": 8}}],
             "meta": {"image": "a.png", "frameTags": [{"name": "t", "from": 0, "to": 0, "direction": "up"}]}})",
         "unknown direction \"up\""},
        {R"({"frames": [{"frame": {"x": 4, "y": 0, "w": 8, "h": 8}}], "meta": {"image": "a.png"}})",
         "outside the 8x8 image"},
        {R"({"frames": [ , ]})", "line 1"},
    };
    for (const Case& c : cases) {
        std::string error;
        // The texture is passed in ready-made, so neither a.png nor art/a.json has to exist; the
        // path serves to name the file in the message.
        auto sheet = SpriteSheet::Parse(c.json, "art/a.json", Texture::Solid(8, 8, Color::White()), error);
        EXPECT_FALSE(sheet) << c.json;
        EXPECT_NE(error.find("art/a.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << "wanted \"" << c.fragment << "\" in: " << error;
    }
}

TEST(GeneratedSheets, LoadFromTheBuildAssets) {
    auto engine = test::MakeBareEngine();
    RegisterRenderAssets(engine->assets());
    std::string error;
    auto sheet = engine->assets().Load<SpriteSheet>("sprites/characters/player0.json", error);
    ASSERT_TRUE(sheet) << error;
    // Must stop the test here, since front() on an empty list is undefined.
    ASSERT_FALSE(sheet->tags().empty());
    const SheetTag& tag = sheet->tags().front();
    // The tag name is taken from the sheet itself, so the test keeps working when the generated
    // art renames its tags.
    auto sprite = engine->assets().Load<Sprite>("sprites/characters/player0.json#" + tag.name, error);
    ASSERT_TRUE(sprite) << error;
    EXPECT_EQ(sprite, sheet->FrameSprite(tag.from));
    EXPECT_GT(sprite->WorldSize().x, 0.f);
}

} // namespace
} // namespace ct
