// The project's layer collision matrix decides which colliders touch.
#include "PhysicsTestEngine.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider2D.h"

namespace ct::test {
namespace {

// One pairing of layers, with collide as the expected outcome. The test itself never sets collide
// in the project, so the expectation stays independent of the matrix.
struct LayerCase {
    int boxLayer;
    int groundLayer;
    bool collide;
};

class LayerMatrix : public PhysicsTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(LayerMatrix, DecidesWhetherTheBoxLandsOrFallsThrough) {
    // Two exceptions to the matrix. {6, 8} names the first in reverse, so order must not matter;
    // {9, 9} shows that a layer can ignore itself; {8, 8} and {9, 6} show that neither exception
    // spreads to other pairs.
    engine->project().SetLayersCollide(8, 6, false);
    engine->project().SetLayersCollide(9, 9, false);
    const LayerCase& c = GetParam();
    GameObject& ground = Ground();
    ground.SetLayer(c.groundLayer);
    GameObject& box = Box("Box", {0, 1}, {1, 1}, RigidbodyType2D::Dynamic);
    box.SetLayer(c.boxLayer);
    ContactProbe& probe = Probe(box);

    Steps(60);

    if (c.collide) {
        EXPECT_EQ(probe.Count("enter"), 1);
        EXPECT_NEAR(box.transform().position().y, 0.5f, 0.03f);
    } else {
        EXPECT_EQ(probe.Count("enter"), 0);
        // The ground's bottom is at y = -1. With its centre below -2 the box has its top below
        // -1.5, so it has passed through completely.
        EXPECT_LT(box.transform().position().y, -2.f);
    }
}

INSTANTIATE_TEST_SUITE_P(Pairs, LayerMatrix,
                         ::testing::Values(LayerCase{0, 0, true}, LayerCase{8, 6, false}, LayerCase{6, 8, false},
                                           LayerCase{8, 8, true}, LayerCase{9, 9, false}, LayerCase{9, 6, true}));

TEST(LayerMatrixRuntime, MovingABodyToALayerThatPassesLetsItFallThrough) {
    // A dying enemy goes to a layer that the ground does not stop.
    auto engine = MakePhysicsEngine();
    engine->project().SetLayersCollide(8, 0, false);
    Scene& scene = engine->NewEmptyScene();
    GameObject& ground = scene.CreateObject("Ground");
    ground.transform().SetPosition({0, -0.5f});
    ground.AddComponent<BoxCollider2D>()->size = {20, 1};
    GameObject& enemy = scene.CreateObject("Enemy");
    enemy.transform().SetPosition({0, 0.5f});
    enemy.AddComponent<Rigidbody2D>();
    enemy.AddComponent<BoxCollider2D>();
    engine->Advance(60, Time::kFixedDeltaTime);  // long enough to fall asleep
    ASSERT_NEAR(enemy.transform().position().y, 0.5f, 0.03f);

    // The contact already exists and the body may be asleep, so the change has to drop the contact
    // and also set the body moving again; a filter applied only to new contacts would leave it
    // resting.
    enemy.SetLayer(8);
    engine->Advance(60, Time::kFixedDeltaTime);
    EXPECT_LT(enemy.transform().position().y, -1.f);
}

} // namespace
} // namespace ct::test
