// The asset check, on a small fixture tree and on the game's own assets.
#include <gtest/gtest.h>

#include <cstdio>

#include "AssetCheck.h"

namespace ct {
namespace {

TEST(AssetCheckTest, FollowsScenesPrefabsAndAnimatorsAndListsBothDirections) {
    const std::string root = std::string(CT_TEST_FIXTURE_DIR) + "/assetcheck";
    AssetReport r = AssetCheck({root + "/assets"}, {root + "/src"}).Run();

    EXPECT_TRUE(r.used.count("scenes/A.json"));
    EXPECT_TRUE(r.used.count("prefabs/p.json")) << "named by the scene";
    EXPECT_TRUE(r.used.count("anim/a.json")) << "named by the prefab";
    EXPECT_TRUE(r.used.count("sprites/x/y.json")) << "the #tag part is not part of the file";

    ASSERT_EQ(r.missing.size(), 2u);
    EXPECT_EQ(r.missing.at("audio/sfx/gone.wav"), "scenes/A.json");
    EXPECT_TRUE(r.missing.count("fonts/Code.ttf")) << "literals in code count as names";

    EXPECT_EQ(r.unused, (std::set<std::string>{"prefabs/orphan.json", "sprites/x/z.json"}));
}

TEST(AssetCheckTest, EverythingTheGameNamesExists) {
    AssetReport r = AssetCheck({CT_ASSET_DIR, CT_BUILD_ASSET_DIR}, {CT_SOURCE_DIR "/src"}).Run();
    for (const auto& [path, from] : r.missing) {
        // The build list holds every level's slot; levels not made yet are listed, not failed.
        if (from == "project.json") {
            std::printf("not built yet: %s\n", path.c_str());
            continue;
        }
        ADD_FAILURE() << path << " is named by " << from << " but does not exist";
    }
}

} // namespace
} // namespace ct
