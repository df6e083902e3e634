// Level dressing at work: spawned effects leave the scene after their time,
// and drifting backdrop tiles cover the view as the camera runs and climbs,
// without piling up.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "presentation/BackGroundMoove.h"
#include "presentation/EffectDeleter.h"
#include "support/PrefabScene.h"

namespace ct::test {
namespace {

int Live(const Scene& scene, const std::string& name) {
    int n = 0;
    for (const auto& o : scene.objects()) n += o->name == name && !o->destroyed();
    return n;
}

struct EffectCase {
    const char* prefab;
    const char* name;
};

class SpawnedEffect : public PrefabScene, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(SpawnedEffect, IsRemovedFromTheSceneAfterItsDelay) {
    const EffectCase& c = GetParam();
    GameObject& fx = Spawn(c.prefab, {1, 2});
    EffectDeleter* deleter = fx.GetComponent<EffectDeleter>();
    ASSERT_NE(deleter, nullptr) << c.prefab << " must clean up after itself";
    const float delay = deleter->delay;
    EXPECT_GT(delay, 0.3f) << "long enough for its animation";
    Steps(1);
    const float start = Now();
    while (Now() < start + delay - 0.05f) Steps(1);
    EXPECT_EQ(Live(*scene, c.name), 1);
    Seconds(0.1f);
    EXPECT_EQ(Live(*scene, c.name), 0);
}

INSTANTIATE_TEST_SUITE_P(Effects, SpawnedEffect,
                         ::testing::Values(EffectCase{"prefabs/effects/JumpPuff.json", "JumpPuff"},
                                           EffectCase{"prefabs/effects/LandPuff.json", "LandPuff"},
                                           EffectCase{"prefabs/effects/Collect.json", "Collect"},
                                           EffectCase{"prefabs/effects/Burst.json", "Burst"},
                                           EffectCase{"prefabs/effects/BoxBreak.json", "BoxBreak"},
                                           EffectCase{"prefabs/enemies/PlantBurst.json", "PlantBurst"},
                                           EffectCase{"prefabs/enemies/TrunkBurst.json", "TrunkBurst"},
                                           EffectCase{"prefabs/enemies/StingerBurst.json", "StingerBurst"}),
                         [](const ::testing::TestParamInfo<EffectCase>& info) { return std::string(info.param.name); });

TEST_F(PrefabScene, AnEffectWithNoDelayDoesNotOutliveItsFirstFrame) {
    GameObject& fx = scene->CreateObject("Spark");
    fx.AddComponent<EffectDeleter>();
    EXPECT_EQ(Live(*scene, "Spark"), 1);
    // It starts in this frame; a call due after 0 s runs in the same frame's call pass.
    engine->Frame(1.f / 60);
    EXPECT_EQ(Live(*scene, "Spark"), 0);
}

class Backdrop : public PrefabScene {
protected:
    void SetUp() override {
        PrefabScene::SetUp();
        camera = &scene->CreateObject("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Camera>();
    }
    std::vector<BackGroundMoove*> Tiles() const {
        std::vector<BackGroundMoove*> out;
        for (BackGroundMoove* t : scene->FindComponents<BackGroundMoove>())
            if (!t->gameObject().destroyed()) out.push_back(t);
        return out;
    }
    void CameraAt(Vector2 p) { camera->transform().SetPosition({p.x, p.y, -10}); }
    /// True when every point of a grid over the camera's view lies on some tile.
    /// Tiles drifting for minutes in floats meet up to a few thousandths of a unit
    /// apart (the 0.025 x parEff overlap is meant for one step of drift); half an
    /// art pixel (1/32 unit) of slack is still no gap on screen.
    bool ViewCovered() const {
        const Bounds2D view = camera->GetComponent<Camera>()->ViewBounds();
        for (int i = 0; i <= 8; ++i)
            for (int j = 0; j <= 8; ++j) {
                const Vector2 p{view.min.x + view.size().x * i / 8, view.min.y + view.size().y * j / 8};
                bool on = false;
                for (BackGroundMoove* t : Tiles()) {
                    Bounds2D r = t->GetComponent<SpriteRenderer>()->Bounds();
                    r.min -= Vector2{1.f / 32, 1.f / 32};
                    r.max += Vector2{1.f / 32, 1.f / 32};
                    on = on || r.Contains(p);
                }
                if (!on) return false;
            }
        return true;
    }
    GameObject* camera = nullptr;
};

TEST_F(Backdrop, ATileJumpsSidewaysOnlyWhenTheCameraIsAQuarterOfItsWidthAway) {
    CameraAt({0, 0});
    GameObject& tile = Spawn("prefabs/level/Background.json", {0, 0});
    BackGroundMoove& bg = *tile.GetComponent<BackGroundMoove>();
    Steps(1);
    EXPECT_FLOAT_EQ(bg.lengthX, 48);
    EXPECT_FLOAT_EQ(bg.lengthY, 32);
    bg.lengthX = 20;
    bg.parEff = 0;
    bg.bg = Template();
    const float y = tile.transform().position().y;
    struct Row {
        float cameraX, cameraY, tileX;
    };
    // 20 / 4 = 5 either way of the tile, whatever the camera's height.
    const Row rows[] = {{4.9f, 0, 0}, {-5, 3, 0}, {5, -2, 0}, {5.1f, 1, 5.1f}, {0.2f, 0, 5.1f}, {0.09f, 0, 0.09f}};
    for (const Row& r : rows) {
        CameraAt({r.cameraX, r.cameraY});
        Steps(1);
        EXPECT_FLOAT_EQ(tile.transform().position().x, r.tileX) << r.cameraX;
        EXPECT_FLOAT_EQ(tile.transform().position().y, y) << "y never follows";
    }
}

TEST_F(Backdrop, ATileLaysOneNeighbourAboveAndGoesWhenTheCameraIsFarAbove) {
    CameraAt({0, 0});
    GameObject& tile = Spawn("prefabs/level/Background.json", {0, 0});
    BackGroundMoove& bg = *tile.GetComponent<BackGroundMoove>();
    Steps(1);
    bg.lengthY = 10;
    bg.parEff = 2;
    bg.deltaSpawner = 5;
    Ref<GameObject> first = &tile;
    auto drift = [&] { return first ? first->transform().position().y : 0.f; };

    CameraAt({0, 2.4f + 0.04f});  // the tile drifts up 0.04 a step: keep just under a quarter above it
    Steps(1);
    EXPECT_EQ(Tiles().size(), 1u);
    CameraAt({0, drift() + 2.6f});
    Steps(1);
    ASSERT_EQ(Tiles().size(), 2u);
    EXPECT_TRUE(bg.mooveY);
    float newY = 0;
    for (BackGroundMoove* t : Tiles())
        if (t != &bg) newY = t->transform().position().y;
    // Laid at the tile's y then (before this step's drift) + 10 - 0.025 x 2.
    EXPECT_NEAR(newY, drift() - 0.04f + 9.95f, 1e-4f);
    CameraAt({0, drift() + 8});
    Steps(1);
    EXPECT_TRUE(first);
    for (BackGroundMoove* t : Tiles()) t->bg = Template();  // no more tiles from the new one
    CameraAt({0, drift() + 15.2f});
    Steps(1);
    Steps(1);
    EXPECT_FALSE(first) << "gone once the camera is lengthY + deltaSpawner above it";
}

TEST_F(Backdrop, TilesDriftWithGameTimeAndStopInThePause) {
    CameraAt({0, 20});
    GameObject& tile = Spawn("prefabs/level/Background.json", {0, 0});
    BackGroundMoove& bg = *tile.GetComponent<BackGroundMoove>();
    Steps(1);
    bg.parEff = -1;
    bg.bg = Template();
    const float y = tile.transform().position().y;
    Seconds(1);
    EXPECT_NEAR(tile.transform().position().y, y - 1, 1e-4f);
    engine->time().SetTimeScale(0);
    engine->Advance(60);
    EXPECT_NEAR(tile.transform().position().y, y - 1, 1e-4f);
}

TEST_F(Backdrop, TheViewIsAlwaysCoveredAsTheCameraRunsAndClimbsAndTheTilesStayFew) {
    CameraAt({0, 5.625f});
    Spawn("prefabs/level/Background.json", {0, 0});
    Steps(1);
    size_t most = 0;
    // Two minutes: running right and back, climbing, and standing still while the tiles drift.
    for (int step = 0; step < 6000; ++step) {
        const float t = step * Time::kFixedDeltaTime;
        float x = t < 40 ? 7 * t : (t < 80 ? 280 - 7 * (t - 40) : 0);
        float y = 5.625f + (t > 20 && t < 50 ? 2 * (t - 20) : (t >= 50 ? 60 : 0));
        CameraAt({x, y});
        Steps(1);
        if (!ViewCovered()) {
            std::string tiles;
            for (BackGroundMoove* b : Tiles()) {
                Bounds2D r = b->GetComponent<SpriteRenderer>()->Bounds();
                tiles += " [" + std::to_string(r.min.x) + "," + std::to_string(r.min.y) + " .. " + std::to_string(r.max.x) +
                         "," + std::to_string(r.max.y) + (b->mooveY ? " laid" : "") + "]";
            }
            FAIL() << "a gap at " << t << " s, camera (" << x << ", " << y << "), tiles" << tiles;
        }
        most = std::max(most, Tiles().size());
    }
    EXPECT_LE(most, 3u);
    EXPECT_GE(Tiles().size(), 1u);
}

} // namespace
} // namespace ct::test
