// Collision and trigger events: what they carry, when they fire, and that
// receivers may change the world from inside them.
#include <cmath>

#include "PhysicsTestEngine.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld.h"

namespace ct::test {
namespace {

// Each test builds a small world with the PhysicsTest helpers, attaches a ContactProbe to the
// objects that should hear events, advances with Steps and then reads the probes' logs. A probe
// records only what is called on it, so it has to be attached before the steps that matter.
// Comparing counts for equality makes a repeated enter or exit fail just as a missing one does.
class ContactEvents : public PhysicsTest {};

TEST_F(ContactEvents, BoxLandingOnGroundHearsEnterWithNormalPointingUpIntoIt) {
    GameObject& ground = Ground();
    // The bottom of the box starts 2.5 above the ground, so it lands with real speed. Placing it
    // off centre at x = 0.25 keeps the x checks below from passing on points reported around the
    // origin.
    GameObject& box = Box("Box", {0.25f, 3}, {1, 1}, RigidbodyType2D::Dynamic);
    ContactProbe& boxProbe = Probe(box);
    ContactProbe& groundProbe = Probe(ground);

    Steps(100);

    ASSERT_EQ(boxProbe.Count("enter"), 1);
    // This refers to an element of the probe's entries vector, so it holds only while nothing more
    // is recorded; no step runs after it.
    const auto& e = *boxProbe.First("enter");
    EXPECT_EQ(e.other, "Ground");
    // A Collision2D is told from the receiver's side: collider, gameObject and rigidbody belong to
    // the other party, while otherCollider is the receiver's own.
    EXPECT_EQ(e.collision.collider, ground.GetComponent<Collider2D>());
    EXPECT_EQ(e.collision.otherCollider, box.GetComponent<Collider2D>());
    EXPECT_EQ(e.collision.gameObject, &ground);
    EXPECT_EQ(e.collision.rigidbody, nullptr) << "scenery has no rigid body";
    // Without this check the loop below would pass on an empty contact list without testing
    // anything.
    ASSERT_FALSE(e.collision.contacts.empty());
    for (const ContactPoint2D& p : e.collision.contacts) {
        EXPECT_NEAR(p.normal.x, 0, 1e-3f);
        EXPECT_NEAR(p.normal.y, 1, 1e-3f);
        EXPECT_NEAR(p.point.y, 0, 0.05f) << "contact point lies at the interface";
        // The box is 1 wide around x = 0.25, so its underside runs from -0.25 to 0.75; 0.02 is
        // slack for the solver.
        EXPECT_GE(p.point.x, 0.25f - 0.5f - 0.02f);
        EXPECT_LE(p.point.x, 0.25f + 0.5f + 0.02f);
    }
    // The ground was hit from above: other (box, falling) minus this (still ground) points down.
    EXPECT_GT(e.collision.relativeVelocity.y, 1.f);

    // The same contact seen from the ground, with roles and signs swapped. Relative velocity is
    // other minus receiver: for a box falling at v the box hears 0 - (-v) = v, and the ground
    // hears -v - 0 = -v.
    ASSERT_EQ(groundProbe.Count("enter"), 1);
    const auto& g = *groundProbe.First("enter");
    EXPECT_EQ(g.collision.gameObject, &box);
    EXPECT_EQ(g.collision.rigidbody, box.GetComponent<Rigidbody2D>());
    ASSERT_FALSE(g.collision.contacts.empty());
    EXPECT_NEAR(g.collision.contacts[0].normal.y, -1, 1e-3f) << "seen from the ground the normal points down";
    EXPECT_LT(g.collision.relativeVelocity.y, -1.f);

    EXPECT_EQ(boxProbe.Count("exit"), 0) << "a resting box keeps touching";
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.03f);
}

TEST_F(ContactEvents, TriggerReportsEnterAndExitOnceToBothSides) {
    // The zone has no rigid body and fills y = -0.5 to 0.5. The box has left it once its centre is
    // below -0.75, so the -2 checked later means that it went all the way through.
    GameObject& zone = Box("Zone", {0, 0}, {4, 1});
    zone.GetComponent<Collider2D>()->isTrigger = true;
    GameObject& box = Box("Box", {0, 3}, {0.5f, 0.5f}, RigidbodyType2D::Dynamic);
    ContactProbe& boxProbe = Probe(box);
    ContactProbe& zoneProbe = Probe(zone);

    Steps(120);

    EXPECT_LT(box.transform().position().y, -2.f) << "a trigger stops nothing";
    EXPECT_EQ(boxProbe.Count("trigger-enter", "Zone"), 1);
    EXPECT_EQ(boxProbe.Count("trigger-exit", "Zone"), 1);
    EXPECT_EQ(zoneProbe.Count("trigger-enter", "Box"), 1);
    EXPECT_EQ(zoneProbe.Count("trigger-exit", "Box"), 1);
    EXPECT_EQ(boxProbe.Count("enter"), 0) << "no collision events through a trigger";
}

// Every way of taking a touching collider out of the world ends the contact once.
struct Removal {
    // Becomes part of the test's name through the generator passed at instantiation, so it must be
    // unique and a valid gtest name.
    const char* name;
    // Called once with the ground while the box rests on it, and must end that contact by one
    // route only.
    std::function<void(GameObject& ground)> apply;
};

class ContactRemoval : public PhysicsTest, public ::testing::WithParamInterface<Removal> {};

TEST_P(ContactRemoval, SendsOneExitToTheBodyResting) {
    // Set for every case but needed only by the layer case, which moves the ground to layer 8
    // while the box stays on layer 0. It must not disturb the others, whose ground never leaves
    // its first layer.
    engine->project().SetLayersCollide(0, 8, false);
    GameObject& ground = Ground();
    GameObject& box = Box("Box", {0, 0.6f}, {1, 1}, RigidbodyType2D::Dynamic);
    ContactProbe& probe = Probe(box);
    Steps(30);
    // The contact has to exist before it is removed, otherwise the exit count below would say
    // nothing about the removal.
    ASSERT_EQ(probe.Count("enter"), 1);

    GetParam().apply(ground);
    Steps(30);

    EXPECT_EQ(probe.Count("exit", "Ground"), 1);
    EXPECT_EQ(probe.Count("enter"), 1) << "nothing comes back";
    // The resting centre is at 0.5, so a value below 0 shows that the body was really let go and
    // not just told about an exit.
    EXPECT_LT(box.transform().position().y, 0.f) << "the box falls once the ground is gone";
}

// The last argument names each test after its Removal; without it gtest would number them, and a
// failure would not tell which way of removal broke.
INSTANTIATE_TEST_SUITE_P(
    Ways, ContactRemoval,
    ::testing::Values(
        Removal{"DisableCollider", [](GameObject& g) { g.GetComponent<Collider2D>()->SetEnabled(false); }},
        Removal{"HideObject", [](GameObject& g) { g.SetActive(false); }},
        Removal{"DestroyObject", [](GameObject& g) { g.scene().Destroy(&g); }},
        Removal{"DestroyCollider", [](GameObject& g) { g.scene().Destroy(g.GetComponent<Collider2D>()); }},
        Removal{"LayerThatDoesNotCollide", [](GameObject& g) { g.SetLayer(8); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Here the collider that goes away is the receiver's own. Both sides must still be told, although
// one of them no longer takes part in the world.
TEST_F(ContactEvents, DisabledColliderHearsItsOwnExitToo) {
    GameObject& ground = Ground();
    GameObject& box = Box("Box", {0, 0.6f}, {1, 1}, RigidbodyType2D::Dynamic);
    ContactProbe& groundProbe = Probe(ground);
    Probe(box);
    Steps(20);
    ASSERT_EQ(groundProbe.Count("enter"), 1);

    box.GetComponent<Collider2D>()->SetEnabled(false);
    // A single step is the limit: the exit may not be put off any longer than that.
    Steps(1);
    EXPECT_EQ(groundProbe.Count("exit", "Box"), 1);
    EXPECT_EQ(box.GetComponent<ContactProbe>()->Count("exit", "Ground"), 1);
}

TEST_F(ContactEvents, ChangingTheBodyInsideEnterIsSafe) {
    Ground();
    GameObject& box = Box("Box", {0, 2}, {1, 1}, RigidbodyType2D::Dynamic);
    ContactProbe& probe = Probe(box);
    auto* rb = box.GetComponent<Rigidbody2D>();
    // The handler changes the speed, gravity and layer of the very body whose contact is being
    // reported. It captures locals by reference, which works because it can run only during the
    // Steps call below. The queried point (0, -0.2) lies inside the ground.
    probe.onEnter = [&](const Collision2D& c) {
        rb->SetVelocity({0, 6});
        rb->gravityScale = 0.5f;
        // otherCollider is the receiver's own collider, so it is the box that changes layer, not
        // the ground. The change must not end in a second enter for a contact already reported.
        c.otherCollider->gameObject().SetLayer(3);
        // A query from inside an event works as anywhere else.
        EXPECT_NE(Physics2D::OverlapPoint(*scene, {0, -0.2f}), nullptr);
    };

    // The run has to end while the box is still in the air, since landing again would rightly add
    // a second enter.
    Steps(60);
    EXPECT_EQ(probe.Count("enter"), 1);
    ASSERT_GE(probe.Count("exit"), 1) << "the bounce lifts it off";
    EXPECT_GT(box.transform().position().y, 1.f);
}

TEST_F(ContactEvents, DestroyingInsideEnterIsSafeAndTheOtherSideHearsTheExit) {
    GameObject& ground = Ground();
    GameObject& box = Box("Box", {0, 2}, {1, 1}, RigidbodyType2D::Dynamic);
    ContactProbe& groundProbe = Probe(ground);
    // The probe that runs this handler sits on the object being destroyed, so its log goes with
    // it. That is why the checks below read the ground's probe.
    Probe(box).onEnter = [&](const Collision2D&) { scene->Destroy(&box); };

    Steps(60);
    EXPECT_EQ(scene->Find("Box"), nullptr);
    // Matching by name works after the box is gone because an entry holds its own copy of the
    // name; the pointers in its collision could no longer be followed.
    EXPECT_EQ(groundProbe.Count("enter", "Box"), 1);
    EXPECT_EQ(groundProbe.Count("exit", "Box"), 1);
}

TEST_F(ContactEvents, ObjectDestroyedDuringTheFrameSendsExitWhenFreed) {
    // Destroyed in OnFrame: freed at the frame's end, before any step sees it.
    struct Killer : Behaviour {
        GameObject* victim = nullptr;
        void OnFrame() override {
            if (victim) scene().Destroy(victim);
            // Cleared so that a later frame doesn't destroy the same object again through a stale
            // pointer.
            victim = nullptr;
        }
    };
    Ground();
    GameObject& box = Box("Box", {0, 0.6f}, {1, 1}, RigidbodyType2D::Dynamic);
    // Stacked with a gap of 0.1 above the box, so it comes to rest on the box and not on the
    // ground. Its probe is the one that outlives the contact.
    GameObject& other = Box("Other", {0, 1.7f}, {1, 1}, RigidbodyType2D::Dynamic);
    ContactProbe& otherProbe = Probe(other);
    Steps(40);
    ASSERT_EQ(otherProbe.Count("enter", "Box"), 1);

    // Added only after the stack has settled, with its victim set before a frame runs, so the
    // destruction falls within the single step below.
    scene->CreateObject("Killer").AddComponent<Killer>()->victim = &box;
    Steps(1);
    EXPECT_EQ(otherProbe.Count("exit", "Box"), 1);
    ASSERT_NE(otherProbe.First("exit"), nullptr);
}

TEST_F(ContactEvents, ChildColliderReportsToItsObjectAndToTheBodysObject) {
    Ground();
    GameObject& body = scene->CreateObject("Body");
    // The body is placed before the child is attached, because moving it afterwards would carry
    // the child along. The body has no collider of its own.
    body.transform().SetPosition({0, 2});
    // Without this the body could tip over on its feet, and its height would no longer follow from
    // the child's offset alone.
    body.AddComponent<Rigidbody2D>()->freezeRotation = true;
    GameObject& feet = Box("Feet", {0, 1.5f}, {1, 0.2f}, std::nullopt, &body.transform());
    ContactProbe& bodyProbe = Probe(body);
    ContactProbe& feetProbe = Probe(feet);

    Steps(80);

    ASSERT_EQ(feetProbe.Count("enter", "Ground"), 1);
    ASSERT_EQ(bodyProbe.Count("enter", "Ground"), 1);
    EXPECT_EQ(bodyProbe.First("enter")->ownCollider, "Feet") << "otherCollider names the child's collider";
    EXPECT_EQ(feet.GetComponent<Collider2D>()->attachedRigidbody(), body.GetComponent<Rigidbody2D>());
    // The feet hang 0.5 below the body and are 0.2 high, so their centre rests at 0.1 and the body
    // at 0.6.
    EXPECT_NEAR(body.transform().position().y, 0.6f, 0.05f) << "the child's collider carries the body";
}

TEST_F(ContactEvents, TriggersOfAChildColliderReachTheBodysObjectToo) {
    GameObject& zone = Box("Zone", {0, 0}, {4, 1});
    zone.GetComponent<Collider2D>()->isTrigger = true;
    GameObject& body = scene->CreateObject("Body");
    body.transform().SetPosition({0, 3});
    body.AddComponent<Rigidbody2D>();
    // The sensor is an ordinary solid collider; only the zone is a trigger. Given no body type, it
    // belongs to its parent's rigid body, so both objects should hear about the overlap.
    GameObject& sensor = Box("Sensor", {0, 3}, {0.5f, 0.5f}, std::nullopt, &body.transform());
    ContactProbe& bodyProbe = Probe(body);
    ContactProbe& sensorProbe = Probe(sensor);
    Steps(60);
    EXPECT_EQ(sensorProbe.Count("trigger-enter", "Zone"), 1);
    EXPECT_EQ(bodyProbe.Count("trigger-enter", "Zone"), 1);
    EXPECT_EQ(bodyProbe.Count("trigger-exit", "Zone"), 1);
}

TEST_F(ContactEvents, APickupSwitchedOffByItsFirstEnterIsNotEnteredAgain) {
    // The character's own collider and its child's reach the pickup in the same step.
    GameObject& pickup = Box("Pickup", {0, 0}, {3, 1});
    auto* pickupCollider = pickup.GetComponent<Collider2D>();
    pickupCollider->isTrigger = true;
    ContactProbe& pickupProbe = Probe(pickup);
    // Switches the pickup off during the first event, while the second pair found in that step has
    // yet to be reported. That pair must be dropped, and it must not get an exit either, as it
    // never entered.
    pickupProbe.onTriggerEnter = [&](Collider2D&) { pickupCollider->SetEnabled(false); };
    // Body and feet sit at x = -0.6 and 0.6, both over the pickup, which spans -1.5 to 1.5. Equal
    // heights and sizes make them arrive together, and freezing rotation keeps them level on the
    // way down.
    GameObject& body = Box("Body", {-0.6f, 2}, {0.5f, 0.5f}, RigidbodyType2D::Dynamic);
    Box("Feet", {0.6f, 2}, {0.5f, 0.5f}, std::nullopt, &body.transform());
    body.GetComponent<Rigidbody2D>()->freezeRotation = true;

    Steps(60);
    EXPECT_EQ(pickupProbe.Count("trigger-enter"), 1);
    EXPECT_EQ(pickupProbe.Count("trigger-exit"), 1) << "only the pair that entered leaves";
}

TEST_F(ContactEvents, RebuildingShapesOrBodyTypeWhileTouchingSendsNothing) {
    // Fixtures rebuilt (a turn about y mirrors the shape) or contacts remade (a
    // body type change) must not look like leaving and landing again.
    GameObject& platform = Box("Platform", {0, -0.5f}, {6, 1}, RigidbodyType2D::Static);
    GameObject& box = Box("Box", {0.5f, 0.55f}, {1, 1}, RigidbodyType2D::Dynamic);
    // The offset makes the mirroring visible: the half turn moves the collider's centre from x =
    // 0.7 to 0.3. A centred box would look the same after the turn.
    box.GetComponent<BoxCollider2D>()->offset = {0.2f, 0};
    ContactProbe& probe = Probe(box);
    Steps(30);
    ASSERT_EQ(probe.Count("enter"), 1);

    box.transform().Rotate({0, 180, 0});
    Steps(5);
    platform.GetComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
    Steps(5);
    // Only the width changes. A different height would lift the box or push it into the platform
    // and could break the contact for real.
    box.GetComponent<BoxCollider2D>()->size = {0.9f, 1};
    Steps(30);

    EXPECT_EQ(probe.Count("enter"), 1);
    EXPECT_EQ(probe.Count("exit"), 0);
}

TEST_F(ContactEvents, SwitchingToTriggerWhileTouchingTurnsTheCollisionIntoATriggerOverlap) {
    GameObject& ground = Ground();
    GameObject& box = Box("Box", {0, 0.55f}, {1, 1}, RigidbodyType2D::Dynamic);
    ContactProbe& probe = Probe(box);
    Steps(10);
    ASSERT_EQ(probe.Count("enter"), 1);

    ground.GetComponent<Collider2D>()->isTrigger = true;
    // Five steps are enough to notice the change but too few for the box to sink out of the
    // ground, which is 1 deep, so the overlap is still there to be reported.
    Steps(5);
    EXPECT_EQ(probe.Count("exit"), 1);
    EXPECT_EQ(probe.Count("trigger-enter"), 1);
}

TEST_F(ContactEvents, ASleepingBodyStillNoticesTriggersMovedOrShownOntoIt) {
    Ground();
    GameObject& box = Box("Box", {0, 0.55f}, {1, 1}, RigidbodyType2D::Dynamic);
    ContactProbe& probe = Probe(box);
    // Parked 10 units away, so it touches nothing until it is moved.
    GameObject& saw = Box("Saw", {10, 0.5f}, {0.5f, 0.5f});
    saw.GetComponent<Collider2D>()->isTrigger = true;
    GameObject& fire = scene->CreateObject("Fire");
    // Hidden before its collider is added, so the trigger is never live until SetActive(true). The
    // Box helper would have created it active.
    fire.SetActive(false);
    fire.transform().SetPosition({0, 0.5f});
    fire.AddComponent<BoxCollider2D>()->isTrigger = true;
    Steps(100);
    ASSERT_FALSE(box.GetComponent<Rigidbody2D>()->IsAwake()) << "the box should be resting asleep by now";

    // Moved by its transform to a spot inside the resting box. The box doesn't move, so the
    // overlap must be found even though the body is asleep.
    saw.transform().SetPosition({0.2f, 0.5f});
    Steps(2);
    EXPECT_EQ(probe.Count("trigger-enter", "Saw"), 1);

    // Gives the box time to fall asleep again if the saw woke it, so that the second half also
    // starts from a resting body.
    Steps(100);
    fire.SetActive(true);
    Steps(2);
    EXPECT_EQ(probe.Count("trigger-enter", "Fire"), 1);
}

} // namespace
} // namespace ct::test
