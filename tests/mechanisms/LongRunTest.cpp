// Two minutes of play in the mechanisms gallery: the character hops to and fro
// by the spawn point (take-off and landing puffs), the falling
// platform is dropped every 10 s, the saws, balls and levitating platform run
// and the backdrop tiles drift and relay themselves. The scene must not grow:
// spent effects leave, tiles replace each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's own count of the bytes the program holds.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "levels/GameRun.h"
#include "platform/core/Scene.h"
#include "support/PrefabScene.h"

namespace ct::test {
namespace {

size_t Components(const Scene& scene) {
    size_t n = 0;
    for (const auto& o : scene.objects()) n += o->components().size();
    return n;
}

size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

TEST(LongRun, TwoMinutesInTheGalleryKeepTheSceneFlat) {
    GameRun game("en");
    ASSERT_TRUE(game.Start());
    // The level's access points outlive this test's game; later tests must not see them.
    struct Clear {
        ~Clear() { PrefabScene::ClearAccessPoints(); }
    } clear;
    game.Run("store set mainsettings 1,1,0");
    game.Run("load MechanismsGallery");
    const std::string bar = "LevelManager/LevelCanvas/SafeArea/Touch/BottomBar/";
    std::vector<size_t> objects, components, heap;
    int puffsSeen = 0;
    for (int second = 0; second < 120; ++second) {
        // Each second: half of it right, half left, with a jump in each (the second one
        // an air jump), so it stays by the spawn point.
        for (const char* way : {"Right", "Left"}) {
            game.Run("press " + bar + way);
            game.Run("frames 5");
            game.Run("press " + bar + "Jump");
            game.Run("frames 5");
            for (const auto& o : game.scene().objects()) puffsSeen += o->name == "JumpPuff" || o->name == "LandPuff";
            game.Run("release " + bar + "Jump");
            game.Run("frames 20");
            game.Run("release " + bar + way);
        }
        if (second % 10 == 0) game.Run("call falling FallingPlatform FallPlatform");
        if (second % 10 == 9) {
            objects.push_back(game.scene().objects().size());
            components.push_back(Components(game.scene()));
            heap.push_back(HeapInUse());
        }
    }
    ASSERT_EQ(game.scene().name(), "MechanismsGallery") << "the character stayed alive by the spawn point";
    EXPECT_GT(puffsSeen, 100) << "it did jump and leave puffs";

    // After the first 20 s, everything that comes and goes has reached its usual number.
    const auto [loO, hiO] = std::minmax_element(objects.begin() + 2, objects.end());
    const auto [loC, hiC] = std::minmax_element(components.begin() + 2, components.end());
    EXPECT_LE(*hiO - *loO, 8u) << "objects from " << *loO << " to " << *hiO;
    EXPECT_LE(*hiC - *loC, 24u) << "components from " << *loC << " to " << *hiC;
    EXPECT_LE(objects.back(), objects[1] + 4);
    std::string figures;
    for (size_t i = 0; i < objects.size(); ++i)
        figures += std::to_string(objects[i]) + "/" + std::to_string(heap[i] / 1024) + "k ";
    RecordProperty("objects_and_heap_every_10s", figures);
    std::printf("objects/heap every 10 s: %s\n", figures.c_str());
}

} // namespace
} // namespace ct::test
