// Overlap and ray queries: layer masks, triggers, and what they see when.
#include <algorithm>

#include "PhysicsTestEngine.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "support/TestEngine.h"

namespace ct::test {
namespace {

// Queries against three boxes in a row, 1 wide and 2 high: Wall3 covers x = 1.5 to 2.5, the
// trigger 4.5 to 5.5 and Wall4 7.5 to 8.5. No test here runs a step, so each answer must come from
// the scene as it stands at that moment.
class Queries : public PhysicsTest {
protected:
    void SetUp() override {
        // Has to come first, as it creates the engine and the scene that Box uses.
        PhysicsTest::SetUp();
        // Along the x axis: a wall on layer 3, a trigger on layer 3, a wall on layer 4.
        Box("Wall3", {2, 0}, {1, 2}).SetLayer(3);
        GameObject& t = Box("Trigger3", {5, 0}, {1, 2});
        t.SetLayer(3);
        t.GetComponent<Collider2D>()->isTrigger = true;
        Box("Wall4", {8, 0}, {1, 2}).SetLayer(4);
    }
    // Turns a miss into text, so that hits and misses can share one comparison and a failure
    // prints a name.
    static std::string Name(const Collider2D* c) { return c ? c->gameObject().name : "none"; }
};

TEST_F(Queries, OverlapCircleHonoursTheMaskAndIgnoresTriggers) {
    struct Case {
        Vector2 at;
        float radius;
        LayerMask mask;
        const char* expected;
    };
    // The last three cases probe the edge of the shape: from x = 3.2 the wall is 0.7 away, so a
    // radius of 0.65 misses it and 0.75 reaches it. The mask is then changed to show that reach
    // alone is not enough.
    const Case cases[] = {
        {{2, 0}, 0.2f, LayerMask::Of(3), "Wall3"},
        {{2, 0}, 0.2f, LayerMask::Of(4), "none"},
        {{5, 0}, 0.2f, LayerMask::Everything(), "none"},  // only the trigger is there
        {{8, 0}, 0.2f, LayerMask::Of(3), "none"},
        {{8, 0}, 0.2f, LayerMask(LayerMask::Of(3).value | LayerMask::Of(4).value), "Wall4"},
        {{3.2f, 0}, 0.65f, LayerMask::Of(3), "none"},  // the wall ends at x = 2.5
        {{3.2f, 0}, 0.75f, LayerMask::Of(3), "Wall3"},
        {{3.2f, 0}, 0.75f, LayerMask::Of(4), "none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Name(Physics2D::OverlapCircle(*scene, c.at, c.radius, c.mask)), c.expected)
            << "at (" << c.at.x << ", " << c.at.y << ") radius " << c.radius;
}

TEST_F(Queries, OverlapCircleAllListsEachColliderOnce) {
    // A capsule is three fixtures; it must still count once.
    GameObject& cap = scene->CreateObject("Capsule");
    cap.transform().SetPosition({2, 3});
    cap.AddComponent<CapsuleCollider2D>()->size = {1, 3};
    cap.SetLayer(3);
    // The circle reaches up to y = 4 and down to -1, so it overlaps both the capsule, which starts
    // at y = 1.5, and Wall3. Counting fixtures instead of colliders would give more than two.
    auto all = Physics2D::OverlapCircleAll(*scene, {2, 1.5f}, 2.5f, LayerMask::Everything());
    ASSERT_EQ(all.size(), 2u);
    EXPECT_NE(std::find(all.begin(), all.end(), cap.GetComponent<Collider2D>()), all.end());
}

TEST_F(Queries, RaycastFindsTheNearestInTheMaskPastTriggers) {
    RaycastHit2D hit = Physics2D::Raycast(*scene, {0, 0}, {1, 0}, 20, LayerMask::Of(3));
    ASSERT_TRUE(hit);
    EXPECT_EQ(Name(hit.collider), "Wall3");
    EXPECT_NEAR(hit.point.x, 1.5f, 0.02f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
    EXPECT_NEAR(hit.distance, 1.5f, 0.02f);
    // The fraction is the hit distance over the ray's full length, here 1.5 / 20 = 0.075.
    EXPECT_NEAR(hit.fraction, 1.5f / 20, 1e-3f);

    // Starting past the first wall: the trigger on the way is looked through.
    hit = Physics2D::Raycast(*scene, {3, 0}, {2, 0}, 20, LayerMask::Everything());
    ASSERT_TRUE(hit);
    EXPECT_EQ(Name(hit.collider), "Wall4");
    // From x = 3 to the wall's face at 7.5 is 4.5. A distance of 1.5 would mean that the trigger
    // had stopped the ray, and half or double the value that the direction's length of 2 had
    // leaked in.
    EXPECT_NEAR(hit.distance, 4.5f, 0.02f) << "direction need not be unit length";

    // The wall's face is 1.5 away, just beyond this ray's 1.4.
    EXPECT_FALSE(Physics2D::Raycast(*scene, {0, 0}, {1, 0}, 1.4f, LayerMask::Of(3))) << "too short";
    EXPECT_FALSE(Physics2D::Raycast(*scene, {0, 0}, {1, 0}, 20, LayerMask::Of(5)));
    EXPECT_FALSE(Physics2D::Raycast(*scene, {0, 0}, {0, 0}, 20, LayerMask::Everything())) << "no direction";
    EXPECT_FALSE(Physics2D::Raycast(*scene, {0, 0}, {-1, 0}, 20, LayerMask::Everything()));
}

TEST_F(Queries, RaycastStartingInsideHitsAtTheOrigin) {
    RaycastHit2D hit = Physics2D::Raycast(*scene, {2, 0.5f}, {1, 0}, 5, LayerMask::Everything());
    ASSERT_TRUE(hit);
    EXPECT_EQ(Name(hit.collider), "Wall3");
    // The origin already lies in the wall, so no surface is crossed: the hit is the origin itself
    // and the normal is the ray's direction reversed. That makes exact comparison possible here.
    EXPECT_EQ(hit.distance, 0);
    EXPECT_EQ(hit.point, Vector2(2, 0.5f));
    EXPECT_EQ(hit.normal, Vector2(-1, 0));
}

TEST_F(Queries, SeeEnablingDisablingHidingAndLayerChangesAtOnce) {
    GameObject& wall = *scene->Find("Wall3");
    auto* col = wall.GetComponent<Collider2D>();
    // Runs a new query on each call, so every change below is checked right after it is made. The
    // mask holds layer 3 alone, which is why moving the wall to layer 6 hides it.
    auto here = [&] { return Name(Physics2D::OverlapPoint(*scene, {2, 0}, LayerMask::Of(3))); };
    ASSERT_EQ(here(), "Wall3");

    col->SetEnabled(false);
    EXPECT_EQ(here(), "none");
    col->SetEnabled(true);
    EXPECT_EQ(here(), "Wall3");
    wall.SetActive(false);
    EXPECT_EQ(here(), "none");
    wall.SetActive(true);
    EXPECT_EQ(here(), "Wall3");
    wall.SetLayer(6);
    EXPECT_EQ(here(), "none");
    wall.SetLayer(3);

    GameObject& fresh = Box("Fresh", {-3, 0}, {1, 1});
    EXPECT_EQ(Name(Physics2D::OverlapPoint(*scene, {-3, 0})), "Fresh") << "a new collider is seen before any step";
    // No frame runs between this call and the query, so the collider must drop out as soon as
    // destruction is requested, not when the object is freed.
    scene->Destroy(&fresh);
    EXPECT_EQ(Name(Physics2D::OverlapPoint(*scene, {-3, 0})), "none") << "a destroyed one is not";
}

TEST_F(Queries, OverlapBoxTurnsWithItsAngle) {
    // A long thin box between the walls reaches Wall3 only when laid flat.
    EXPECT_EQ(Name(Physics2D::OverlapBox(*scene, {3.5f, 0}, {0.2f, 3}, 0, LayerMask::Everything())), "none");
    // Upright the box covers only x = 3.4 to 3.6. Turned by 90 degrees it covers 2 to 5 and
    // overlaps Wall3, and also the trigger, which is ignored.
    EXPECT_EQ(Name(Physics2D::OverlapBox(*scene, {3.5f, 0}, {0.2f, 3}, 90, LayerMask::Everything())), "Wall3");
}

TEST_F(Queries, WithoutPhysicsInstalledFindNothing) {
    // The bare engine is used without InstallPhysics, so its scene has no physics to ask. Queries
    // must then report a plain miss.
    auto bare = MakeBareEngine();
    Scene& s = bare->NewEmptyScene();
    EXPECT_EQ(Physics2D::OverlapCircle(s, {0, 0}, 10), nullptr);
    EXPECT_FALSE(Physics2D::Raycast(s, {0, 0}, {1, 0}, 10));
}

} // namespace
} // namespace ct::test
