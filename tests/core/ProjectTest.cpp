// The project settings: the game's own file, and bad files that change nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/core/Project.h"

namespace ct {
namespace {

// Reads the whole file into one string. A file that cannot be opened gives an empty string and no
// error here, so callers check the result of Parse before they look at any setting.
std::string GameProjectText() {
    std::ifstream in(CT_ASSET_DIR "/project.json");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(ProjectTest, GameProjectNamesLayersScenesAndTags) {
    Project p;
    std::string error;
    ASSERT_TRUE(p.Parse(GameProjectText(), "assets/project.json", error)) << error;

    const std::pair<int, const char*> layers[] = {{0, "Default"}, {2, "IgnoreRaycast"}, {5, "UI"},
                                                  {6, "Ground"},  {7, "PlayerHurt"},    {8, "Dying"},
                                                  {9, "Player"},  {10, "Enemy"},        {11, "Pickup"},
                                                  {12, "Trap"},   {13, "TrapStop"}};
    // Each pair is looked up both ways, so a name and its number have to agree in both directions.
    for (auto [index, name] : layers) {
        EXPECT_EQ(p.LayerName(index), name);
        EXPECT_EQ(p.LayerIndex(name), index);
    }
    // The two lookups report a miss differently: a number without a name gives an empty string,
    // and an unknown name gives -1, since 0 is a real layer.
    EXPECT_EQ(p.LayerName(3), "");
    EXPECT_EQ(p.LayerIndex("Nope"), -1);

    for (const char* tag : {"Player", "Enemy", "turtle", "Ground", "Traps", "dethzone", "Finish", "MainCamera", "Untagged"})
        EXPECT_TRUE(p.HasTag(tag)) << tag;
    // Tags match by exact case.
    EXPECT_FALSE(p.HasTag("player"));

    // Level_n is build index n; the scene after the last level is build index 24.
    ASSERT_EQ(p.scenes().size(), 26u);
    // Levels take indices 0 to 23 and "Ending" takes 24. With 26 scenes and no repeated names,
    // that leaves index 25 for "MainMenu".
    for (int n = 0; n < 24; ++n) EXPECT_EQ(p.BuildIndex("Level_" + std::to_string(n)), n);
    EXPECT_EQ(p.scenes()[24], "Ending");
    EXPECT_GE(p.BuildIndex("MainMenu"), 0);
    EXPECT_EQ(p.startScene(), "MainMenu");
}

TEST(ProjectTest, GameCollisionMatrix) {
    Project p;
    std::string error;
    ASSERT_TRUE(p.Parse(GameProjectText(), "assets/project.json", error)) << error;
    struct Pair {
        int a, b;
        bool collide;
    };
    const Pair pairs[] = {
        {8, 6, false},   // dying enemies and dropping platforms fall out of the level
        {8, 9, false},   {8, 10, false}, {8, 0, false}, {8, 8, false},
        {9, 6, true},    {9, 10, true},  {9, 12, true}, {9, 11, true}, {9, 0, true},
        {7, 6, true},    {7, 11, true},  // the hurt character stands and collects
        {7, 10, false},  {7, 12, false},  // but passes through enemies and traps
        {5, 9, false},   {5, 0, false},
        {10, 10, true},  {10, 6, true},  {10, 11, false},
        {13, 12, true},  {13, 9, false}, {13, 7, false}, {13, 6, false}, {13, 10, false},  // rock heads' stops
    };
    for (const Pair& q : pairs) {
        // Every pair is asked in both orders, so a matrix filled on one side of the diagonal only
        // would fail here.
        EXPECT_EQ(p.LayersCollide(q.a, q.b), q.collide) << q.a << " / " << q.b;
        EXPECT_EQ(p.LayersCollide(q.b, q.a), q.collide) << "symmetric " << q.a << " / " << q.b;
    }
    // Stronger than the rows above: layer 8 has no bit set at all, so it meets no layer, named or
    // not.
    EXPECT_EQ(p.CollisionMask(8), 0u);
}

// With "collisions" present, only listed pairs collide, and a pair may use names or numbers. The
// array form of "layers" numbers names by position, so "A" is 1 and "C" is 3. An "only" row fixes
// a layer's full set.
TEST(ProjectTest, CollisionListsStartFromNoneAndOnlyRowsAreExact) {
    Project p;
    std::string error;
    ASSERT_TRUE(p.Parse(R"({"layers": ["Default", "A", "B", "C"],
                            "collisions": [["A", "B"], [3, 3]],
                            "only": {"Default": ["C"]}})",
                        "p.json", error))
        << error;
    EXPECT_TRUE(p.LayersCollide(1, 2));
    EXPECT_TRUE(p.LayersCollide(3, 3));
    // "A" was paired with "B" but never with itself, so sharing a layer is not enough to collide.
    EXPECT_FALSE(p.LayersCollide(1, 1));
    EXPECT_TRUE(p.LayersCollide(0, 3));
    EXPECT_FALSE(p.LayersCollide(0, 0));
    // The mask has one bit per layer: "Default" meets only "C", layer 3, so the value is 1 << 3 =
    // 8.
    EXPECT_EQ(p.CollisionMask(0), 1u << 3);
    EXPECT_EQ(p.startScene(), "");
}

TEST(ProjectTest, BadFilesNameTheLineAndChangeNothing) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"{\"scenes\": [\"A\",\n \"B\"\n \"C\"]}", "p.json: line 3, column 4: "},
        {"{\"layers\": {\"0\": \"Default\",\n  \"40\": \"Deep\"}}", "p.json: line 2: layer number \"40\" is not in 0..31"},
        {"{\"layers\": {\"1\": \"A\",\n  \"2\": \"A\"}}", "p.json: line 2: layer name \"A\" is used twice"},
        {"{\"layers\": {\"1\": \"A\"},\n \"ignore\": [\n [\"A\", \"Lava\"]]}", "p.json: line 3: no layer named \"Lava\""},
        {"{\"ignore\": [[\"Default\"]]}", "p.json: line 1: expected a pair"},
        {"{\"scenes\": [\"A\",\n \"A\"]}", "p.json: line 2: scene \"A\" is listed twice"},
        {"{\"scenes\": [\"A\"],\n \"startScene\": \"B\"}", "p.json: line 2: start scene \"B\" is not in \"scenes\""},
        {"{\"tags\": [\"x\", 3]}", "p.json: line 1: a tag must be a non-empty name"},
        {"{\"tags\": [\"x\",\n \"x\"]}", "p.json: line 2: tag \"x\" is listed twice"},
        {"{\"layres\": {}}", "p.json: line 1: unknown setting \"layres\""},
        {"[1, 2]", "p.json: line 1: expected an object of settings"},
    };
    for (const Case& c : cases) {
        Project p;
        std::string error;
        // Good settings are loaded first, into a new Project for each row, so that a failed Parse
        // has something to damage and no row inherits the damage of another.
        ASSERT_TRUE(p.Parse(GameProjectText(), "assets/project.json", error)) << error;
        EXPECT_FALSE(p.Parse(c.text, "p.json", error)) << c.text;
        EXPECT_EQ(error.substr(0, std::string(c.message).size()), c.message) << error;
        // Still the game's settings.
        EXPECT_EQ(p.LayerIndex("Player"), 9);
        // One value from each group of settings is checked, because a parser that wrote as it read
        // could keep some groups and lose others.
        EXPECT_EQ(p.scenes().size(), 26u);
        EXPECT_FALSE(p.LayersCollide(8, 9));
        EXPECT_TRUE(p.HasTag("dethzone"));
    }
}

} // namespace
} // namespace ct
