// Bodies are drawn between their last two physics steps.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/PoseInterpolation.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "render/RenderFixture.h"

namespace ct {
namespace {

class MovingBody : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        engine = test::MakeRenderEngine();
        RegisterPhysicsComponents(engine->types());
        InstallPhysics(*engine);
        scene = &engine->NewEmptyScene();
        scene->CreateObject("Camera").AddComponent<Camera>()->backgroundColor = {0, 0, 0};
        GameObject& mover = scene->CreateObject("Mover");
        body = mover.AddComponent<Rigidbody2D>();
        body->bodyType = RigidbodyType2D::Kinematic;
        body->SetVelocity({50, 0});  // one unit per 0.02 s step
        GameObject& child = scene->CreateObject("Look", &mover.transform());
        child.transform().SetLocalPosition({0, 1, 0});
        look = child.AddComponent<SpriteRenderer>();
        look->sprite = Sprite::Make(Texture::Solid(16, 16, {1, 1, 1}));
    }
    std::unique_ptr<Engine> engine;
    Scene* scene = nullptr;
    Rigidbody2D* body = nullptr;
    SpriteRenderer* look = nullptr;
};

TEST_F(MovingBody, ChildIsDrawnBetweenTheLastTwoSteps) {
    // 0.03 s: one step is due and half a step is left over.
    engine->Frame(0.03f);
    auto* rs = scene->System<RenderSystem>();
    ASSERT_TRUE(rs);
    EXPECT_NEAR(rs->InterpolationAlpha(), 0.5f, 1e-4f);
    EXPECT_NEAR(body->position().x, 1.f, 1e-4f);
    Vector3 drawn = InterpolatedDrawPosition(look->transform(), rs->InterpolationAlpha());
    EXPECT_NEAR(drawn.x, 0.5f, 1e-4f);
    EXPECT_NEAR(drawn.y, 1.f, 1e-4f);
    EXPECT_NEAR(look->transform().position().x, 1.f, 1e-4f);  // the transform itself is not moved

    // On screen the 1-unit square spans x 0..1 (pixels 160..176), not 0.5..1.5.
    SDL_Surface* shot = engine->Service<Graphics>()->CaptureFrame();
    ASSERT_TRUE(shot);
    int row = int((5.625f - 1.f) * 16);
    EXPECT_TRUE(test::Near(test::PixelOf(shot, 161, row), {255, 255, 255})) << test::ToString(test::PixelOf(shot, 161, row));
    EXPECT_TRUE(test::Near(test::PixelOf(shot, 178, row), {0, 0, 0})) << test::ToString(test::PixelOf(shot, 178, row));
    SDL_FreeSurface(shot);

    // 0.01 s more: a step is taken, nothing left over; drawn where the body is.
    engine->Frame(0.01f);
    EXPECT_NEAR(rs->InterpolationAlpha(), 0.f, 1e-3f);
    EXPECT_NEAR(InterpolatedDrawPosition(look->transform(), rs->InterpolationAlpha()).x, 1.f, 1e-3f);
}

TEST_F(MovingBody, PausedBodiesStayWhereTheyWereDrawn) {
    engine->Frame(0.03f);
    auto* rs = scene->System<RenderSystem>();
    float before = InterpolatedDrawPosition(look->transform(), rs->InterpolationAlpha()).x;
    engine->time().SetTimeScale(0);
    engine->Advance(10);
    EXPECT_NEAR(InterpolatedDrawPosition(look->transform(), rs->InterpolationAlpha()).x, before, 1e-5f);
}

} // namespace
} // namespace ct
