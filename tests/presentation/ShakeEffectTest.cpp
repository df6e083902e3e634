// The camera shake: the noise gain it sets, how many physics steps it lasts,
// and that the camera is back where following puts it when it ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/render/FollowCamera.h"
#include "presentation/ShakeEffect.h"
#include "support/TestEngine.h"

namespace ct {
namespace {

// Runs shakes on a camera object in frames of one physics step. A shake sets the camera's gain and
// a timer; while the component is enabled, each step takes 0.02 s off the timer, and once it runs
// out the gain returns to 0 and the component disables itself. ShakeObject also enables the
// component, but ShakeCamera does not, so tests that call it on an idle shake enable it
// themselves.
struct ShakeEffectTest : ::testing::Test {
    std::unique_ptr<Engine> engine = test::MakeBareEngine();
    FollowCamera* camera = nullptr;
    ShakeEffect* shake = nullptr;

    void SetUp() override {
        Scene& scene = engine->NewEmptyScene();
        GameObject& cam = scene.CreateObject("Main Camera");
        camera = cam.AddComponent<FollowCamera>();
        shake = cam.AddComponent<ShakeEffect>();
        // Idle shakes sit disabled on the camera, as in the camera prefab.
        shake->SetEnabled(false);
        engine->Advance(1, Time::kFixedDeltaTime);
    }

    void Step(int n = 1) { engine->Advance(n, Time::kFixedDeltaTime); }

    /// Physics steps until the gain is back at 0 (or `limit`).
    int StepsUntilCalm(int limit = 200) {
        int n = 0;
        // A camera already calm gives 0; the limit turns a shake that never ends into a wrong
        // count instead of an endless loop.
        while (camera->amplitudeGain != 0 && n < limit) {
            Step();
            ++n;
        }
        return n;
    }
};

TEST_F(ShakeEffectTest, TakesTheFollowCameraOfItsOwnObjectOnCreation) {
    EXPECT_EQ(shake->followCamera.get(), camera);
}

TEST_F(ShakeEffectTest, ShakeObjectUsesTheDefaultsForEightSteps) {
    shake->ShakeObject();
    EXPECT_TRUE(shake->enabled);
    EXPECT_FLOAT_EQ(camera->amplitudeGain, 0.4f);
    EXPECT_FLOAT_EQ(shake->shakeTimer, 0.15f);
    Step(7);
    EXPECT_FLOAT_EQ(camera->amplitudeGain, 0.4f) << "the gain stays constant: no fade";
    // 0.15 - 7 x 0.02 = 0.01 is still above zero, so it takes an eighth step to end the shake.
    EXPECT_NEAR(shake->shakeTimer, 0.01f, 1e-5f);
    Step();
    EXPECT_EQ(camera->amplitudeGain, 0);
    EXPECT_FALSE(shake->enabled);
}

struct ShakeCase {
    float intensity, time;
    int steps;
};

class ShakeLength : public ShakeEffectTest, public ::testing::WithParamInterface<ShakeCase> {};

TEST_P(ShakeLength, LastsUntilTheTimerReachesZero) {
    const ShakeCase c = GetParam();
    shake->SetEnabled(true);
    shake->ShakeCamera(c.intensity, c.time);
    EXPECT_FLOAT_EQ(camera->amplitudeGain, c.intensity);
    EXPECT_EQ(StepsUntilCalm(), c.steps);
    EXPECT_FALSE(shake->enabled);
}

// The steps are time / 0.02 rounded up: 0.05 goes to 0.03, 0.01, then below zero, which makes 3.
INSTANTIATE_TEST_SUITE_P(Shakes, ShakeLength,
                         ::testing::Values(ShakeCase{1.f, 0.02f, 1}, ShakeCase{0.7f, 0.05f, 3},
                                           ShakeCase{2.f, 0.31f, 16}, ShakeCase{0.4f, 0.99f, 50}));

TEST_F(ShakeEffectTest, ANewShakeReplacesTheOneUnderWay) {
    shake->ShakeObject();
    Step(5);
    shake->ShakeCamera(1.5f, 0.1f);
    EXPECT_FLOAT_EQ(camera->amplitudeGain, 1.5f);
    // The new 0.1 s alone counts: keeping the old timer's remaining 0.05 s would give 3 steps,
    // adding the two 8.
    EXPECT_EQ(StepsUntilCalm(), 5);
}

TEST_F(ShakeEffectTest, ADisabledComponentLeavesTheCameraShaking) {
    shake->ShakeCamera(0.8f, 0.1f);
    Step(20);
    EXPECT_FLOAT_EQ(camera->amplitudeGain, 0.8f);
    // The 20 steps spent disabled took nothing off the timer, so the full 0.1 s is still to run.
    shake->SetEnabled(true);
    EXPECT_EQ(StepsUntilCalm(), 5);
}

TEST_F(ShakeEffectTest, ThePauseHoldsTheShake) {
    shake->ShakeObject();
    engine->time().SetTimeScale(0);
    // Far more frames than the shake lasts, yet at time scale 0 none of them may use up the timer.
    engine->Advance(60);
    EXPECT_FLOAT_EQ(camera->amplitudeGain, 0.4f);
    EXPECT_FLOAT_EQ(shake->shakeTimer, 0.15f);
    engine->time().SetTimeScale(1);
    EXPECT_EQ(StepsUntilCalm(), 8);
}

TEST_F(ShakeEffectTest, TheCameraWobblesDuringTheShakeAndSettlesAfterIt) {
    camera->transform().SetPosition({3, 4, -10});
    shake->ShakeCamera(1.f, 0.2f);
    shake->SetEnabled(true);
    float largest = 0;
    // Eight of the shake's ten steps, so every sample is taken while the gain is still 1.
    for (int frame = 0; frame < 8; ++frame) {
        camera->UpdateCamera(0.02f, 1);
        Vector2 away = camera->transform().position().xy() - Vector2{3, 4};
        largest = std::max({largest, std::abs(away.x), std::abs(away.y)});
        Step();
    }
    EXPECT_GT(largest, 0.05f);
    EXPECT_LE(largest, camera->noiseAmplitude * 1.0001f);
    StepsUntilCalm();
    // With the gain at 0 this update must give no offset, leaving the camera exactly where it was
    // placed.
    camera->UpdateCamera(0.02f, 1);
    EXPECT_EQ(camera->noiseOffset().x, 0);
    EXPECT_EQ(camera->noiseOffset().y, 0);
    EXPECT_FLOAT_EQ(camera->transform().position().x, 3);
    EXPECT_FLOAT_EQ(camera->transform().position().y, 4);
}

} // namespace
} // namespace ct
