// Camera projection and the follow camera's tracking and noise.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/FollowCamera.h"
#include "render/RenderFixture.h"

namespace ct {
namespace {

class CameraScene : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        engine = test::MakeRenderEngine(320, 180);
        scene = &engine->NewEmptyScene();
        GameObject& c = scene->CreateObject("Main Camera");
        cam = c.AddComponent<Camera>();
        follow = c.AddComponent<FollowCamera>();
        target = &scene->CreateObject("Player").transform();
    }
    Vector2 CameraAt() const { return cam->transform().position().xy(); }

    std::unique_ptr<Engine> engine;
    Scene* scene = nullptr;
    Camera* cam = nullptr;
    FollowCamera* follow = nullptr;
    Transform* target = nullptr;
};

TEST_F(CameraScene, WorldAndScreenRoundTrip) {
    struct Case {
        Vector2 screen;
        float size;
        Vector3 at;
    };
    const Case cases[] = {
        {{320, 180}, 5.625f, {0, 0, 0}},
        {{1280, 720}, 5.625f, {12.5f, -3, 0}},
        {{2400, 1080}, 8, {-100, 40, 0}},
        {{720, 1280}, 3, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        cam->orthographicSize = c.size;
        cam->transform().SetPosition(c.at);
        // The camera's position is the screen centre; the top edge is orthographicSize above it.
        Vector2 centre = cam->WorldToScreen(c.at, c.screen);
        EXPECT_NEAR(centre.x, c.screen.x / 2, 1e-3f);
        EXPECT_NEAR(centre.y, c.screen.y / 2, 1e-3f);
        EXPECT_NEAR(cam->WorldToScreen(c.at + Vector3{0, c.size, 0}, c.screen).y, 0, 1e-3f);
        EXPECT_NEAR(cam->WorldToScreen(c.at + Vector3{cam->HalfWidth(c.screen), 0, 0}, c.screen).x, c.screen.x,
                    1e-2f);
        for (Vector2 px : {Vector2{0, 0}, Vector2{17, 33}, c.screen, Vector2{c.screen.x * 0.3f, c.screen.y}}) {
            Vector3 w = cam->ScreenToWorld(px, c.screen);
            Vector2 back = cam->WorldToScreen(w, c.screen);
            EXPECT_NEAR(back.x, px.x, 1e-2f);
            EXPECT_NEAR(back.y, px.y, 1e-2f);
        }
    }
    // Default size: 11.25 units tall, 16 screen pixels per unit at 180 lines.
    cam->orthographicSize = Camera::kDefaultOrthographicSize;
    EXPECT_FLOAT_EQ(cam->PixelsPerUnit({320, 180}), 16.f);
    EXPECT_EQ(cam->ScreenSize(), (Vector2{320, 180}));
}

TEST_F(CameraScene, MainCameraIsTheTaggedOneElseTheFirst) {
    GameObject& other = scene->CreateObject("Other");
    auto* second = other.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(*scene), cam);
    other.SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(*scene), second);
    other.SetActive(false);
    EXPECT_EQ(Camera::Main(*scene), cam);
}

TEST_F(CameraScene, FollowsWithDampingAndReachesTheTarget) {
    target->SetPosition({2, 1, 0});
    follow->SetTarget(target);
    follow->damping = {0.25f, 0.25f};
    engine->Advance(1);
    EXPECT_EQ(CameraAt(), (Vector2{2, 1}));  // a new target is jumped to

    target->SetPosition({7, 1, 0});
    engine->Advance(1);
    float x1 = CameraAt().x;
    EXPECT_GT(x1, 2.f);
    EXPECT_LT(x1, 3.f);  // one 1/60 s frame of a 0.25 s damping closes about 6% of 5 units
    engine->Advance(5);
    EXPECT_GT(CameraAt().x, x1);
    engine->AdvanceSeconds(3);
    EXPECT_NEAR(CameraAt().x, 7.f, 1e-3f);
    EXPECT_NEAR(CameraAt().y, 1.f, 1e-5f);
}

TEST_F(CameraScene, DeadZoneBoundsAndPause) {
    follow->SetTarget(target);
    follow->damping = {0, 0};
    follow->deadZone = {2, 1};
    engine->Advance(1);
    target->SetPosition({0.9f, 0.4f, 0});
    engine->Advance(1);
    EXPECT_EQ(CameraAt(), (Vector2{0, 0}));  // inside the dead zone
    target->SetPosition({3, -2, 0});
    engine->Advance(1);
    EXPECT_NEAR(CameraAt().x, 2.f, 1e-5f);  // the zone's edge touches the target
    EXPECT_NEAR(CameraAt().y, -1.5f, 1e-5f);

    // The view (10 x 5.625 half extents at 320 x 180) stays inside the level.
    follow->deadZone = {0, 0};
    follow->useBounds = true;
    follow->boundsMin = {-20, -10};
    follow->boundsMax = {20, 10};
    target->SetPosition({19, 9, 0});
    engine->Advance(1);
    EXPECT_NEAR(CameraAt().x, 10.f, 1e-4f);
    EXPECT_NEAR(CameraAt().y, 4.375f, 1e-4f);

    // Time scale 0 holds a damped camera still.
    follow->damping = {0.5f, 0.5f};
    follow->useBounds = false;
    engine->time().SetTimeScale(0);
    target->SetPosition({-5, 0, 0});
    engine->Advance(30);
    EXPECT_NEAR(CameraAt().x, 10.f, 1e-4f);
}

// A platformer's camera: hops move nothing, a landing higher or a fall does.
TEST_F(CameraScene, HoldHeightKeepsTheHeightTheTargetStoodAt) {
    follow->SetTarget(target);
    follow->damping = {0, 0};
    follow->deadZone = {0, 4};
    follow->holdHeight = true;
    engine->Advance(1);
    auto move = [&](float y, int frames) {
        for (int i = 0; i < frames; ++i) {
            target->SetPosition({0, y, 0});
            engine->Advance(1);
        }
    };
    auto hop = [&](float top, float land) {  // up to `top` and down to `land` over 40 frames
        for (int i = 1; i <= 40; ++i) {
            float t = i / 40.f;
            float y = t < 0.5f ? top * (2 * t) * (2 - 2 * t) : land + (top - land) * (2 - 2 * t) * (2 * t);
            target->SetPosition({0, y, 0});
            engine->Advance(1);
            ASSERT_LE(CameraAt().y, std::max(0.f, y)) << "never above the target while it hops";
        }
    };

    hop(3.5f, 0);
    EXPECT_EQ(CameraAt().y, 0.f) << "a hop up and down moves nothing";
    move(0, 10);
    EXPECT_EQ(CameraAt().y, 0.f);

    hop(3.5f, 3);  // onto a ledge 3 higher
    EXPECT_LT(CameraAt().y, 3.f) << "not yet: it has only just landed";
    move(3, 10);
    EXPECT_NEAR(CameraAt().y, 3.f, 1e-5f) << "it stood there: up to the new height";

    move(6.5f, 1);
    EXPECT_NEAR(CameraAt().y, 3.f, 1e-5f) << "still inside the zone";
    move(9, 1);
    EXPECT_NEAR(CameraAt().y, 5.f, 1e-5f) << "out of the zone's top: follows to keep it at the edge";

    move(2, 1);
    EXPECT_NEAR(CameraAt().y, 2.f, 1e-5f) << "below the last standing height: down at once";
    move(-4, 1);
    EXPECT_NEAR(CameraAt().y, -4.f, 1e-5f);

    // Paused mid-jump is no landing.
    move(-4, 10);
    move(-1, 1);
    engine->time().SetTimeScale(0);
    engine->Advance(30);
    engine->time().SetTimeScale(1);
    move(-4, 1);
    EXPECT_NEAR(CameraAt().y, -4.f, 1e-5f);
    move(-1, 1);
    EXPECT_NEAR(CameraAt().y, -4.f, 1e-5f) << "the height kept is still the floor's";

    // The shake's noise rides on top as before.
    follow->amplitudeGain = 0.4f;
    engine->Advance(3);
    EXPECT_NE(CameraAt(), follow->trackedPosition());
    EXPECT_NEAR(follow->trackedPosition().y, -4.f, 1e-5f);
}

TEST_F(CameraScene, ShakesOnlyWhileAmplitudeGainIsAboveZero) {
    follow->SetTarget(target);
    follow->damping = {0, 0};
    engine->Advance(1);
    for (int i = 0; i < 20; ++i) {
        engine->Advance(1);
        ASSERT_EQ(CameraAt(), (Vector2{0, 0})) << "frame " << i;
    }

    follow->amplitudeGain = 0.4f;
    float furthest = 0;
    for (int i = 0; i < 20; ++i) {
        engine->Advance(1);
        Vector2 d = CameraAt() - follow->trackedPosition();
        furthest = std::max(furthest, d.Length());
        // Within the profile's reach: 0.5 units x gain on each axis.
        EXPECT_LE(std::fabs(d.x), 0.5f * 0.4f + 1e-5f);
        EXPECT_LE(std::fabs(d.y), 0.5f * 0.4f + 1e-5f);
    }
    EXPECT_GT(furthest, 0.05f);
    EXPECT_EQ(follow->trackedPosition(), (Vector2{0, 0}));  // the wobble never drifts the follow

    follow->amplitudeGain = 0;
    engine->Advance(1);
    EXPECT_EQ(CameraAt(), (Vector2{0, 0}));
}

TEST_F(CameraScene, WithoutATargetCodeMovesTheCamera) {
    engine->Advance(1);
    cam->transform().SetPosition({4, 4, 0});
    engine->Advance(3);
    EXPECT_EQ(CameraAt(), (Vector2{4, 4}));
}

// Follow cameras update in scene order (the order objects were made), whatever
// trees they sit in: a camera that chases another sees where that one was.
TEST_F(CameraScene, FollowCamerasUpdateInSceneOrderAcrossTrees) {
    GameObject& base = scene->CreateObject("Base");
    GameObject& chaser = scene->CreateObject("Chaser");
    GameObject& leader = scene->CreateObject("Leader", &base.transform());
    GameObject& player = scene->CreateObject("Player2");
    auto* lead = leader.AddComponent<FollowCamera>();
    lead->target = &player.transform();
    lead->damping = {0, 0};
    auto* chase = chaser.AddComponent<FollowCamera>();
    chase->target = &leader.transform();
    chase->damping = {0, 0};
    engine->Frame(1.f / 60.f);
    player.transform().SetPosition({10, 0, 0});
    engine->Frame(1.f / 60.f);
    EXPECT_FLOAT_EQ(leader.transform().position().x, 10);
    EXPECT_FLOAT_EQ(chaser.transform().position().x, 0) << "made before the leader: updated before it";
    engine->Frame(1.f / 60.f);
    EXPECT_FLOAT_EQ(chaser.transform().position().x, 10);
}

} // namespace
} // namespace ct
