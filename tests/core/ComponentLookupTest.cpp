// GetComponent remembers its answers; adding and removing components must
// change them at once, base-class questions included, and a component being
// removed must not be found by the hooks that run while it goes.
#include <gtest/gtest.h>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "support/TestEngine.h"

namespace ct {
namespace {

// Asks objects for components before and after each change and compares the answers with the
// current state. Wheel and Door share a base, so one question can match either, and Watcher
// reports through pointers what its own removal could still find. Destroy only requests a removal;
// FlushDestroyed carries it out.
class Part : public Behaviour {};
class Wheel : public Part {};
class Door : public Part {};

// Looks for its siblings while it is removed.
class Watcher : public Behaviour {
public:
    Part** seenOnRemove = nullptr;
    bool* sawItself = nullptr;
    void OnRemove() override {
        if (seenOnRemove) *seenOnRemove = GetComponent<Part>();
    }
    // The answer leaves through a pointer into the test, because the component is gone when the
    // test looks. The object must still be usable here.
    ~Watcher() override {
        if (sawItself) *sawItself = gameObject().GetComponent<Watcher>() == this;
    }
};

struct ComponentLookup : ::testing::Test {
    std::unique_ptr<Engine> engine = test::MakeBareEngine();
    Scene& scene = engine->NewEmptyScene();
    GameObject& car = scene.CreateObject("car");
};

TEST_F(ComponentLookup, AnswersFollowAddsAndRemovals) {
    // Asking early gives the lookup an empty answer to remember, which the next add must replace.
    EXPECT_EQ(car.GetComponent<Part>(), nullptr);
    EXPECT_TRUE(car.GetComponents<Part>().empty());

    Door* door = car.AddComponent<Door>();
    EXPECT_EQ(car.GetComponent<Part>(), door) << "a base-class question after an add";
    EXPECT_EQ(car.GetComponent<Wheel>(), nullptr);

    Wheel* wheel = car.AddComponent<Wheel>();
    EXPECT_EQ(car.GetComponent<Part>(), door) << "the first one still wins";
    EXPECT_EQ(car.GetComponent<Wheel>(), wheel);
    EXPECT_EQ(car.GetComponents<Part>(), (std::vector<Part*>{door, wheel}));

    scene.Destroy(door);
    // This question also refreshes the remembered answer just before the flush has to drop it.
    EXPECT_EQ(car.GetComponent<Door>(), door) << "removal waits for the end of the frame";
    scene.FlushDestroyed();
    EXPECT_EQ(car.GetComponent<Door>(), nullptr);
    EXPECT_EQ(car.GetComponent<Part>(), wheel);
    EXPECT_EQ(car.GetComponents<Part>(), (std::vector<Part*>{wheel}));

    Door* again = car.AddComponent<Door>();
    EXPECT_EQ(car.GetComponent<Door>(), again);
    EXPECT_EQ(car.GetComponentInParent<Door>(), again);
}

TEST_F(ComponentLookup, ParentQuestionsFollowAChangeOfParent) {
    GameObject& trailer = scene.CreateObject("trailer");
    GameObject& hitch = scene.CreateObject("hitch", &car.transform());
    Wheel* carWheel = car.AddComponent<Wheel>();
    EXPECT_EQ(hitch.GetComponentInParent<Wheel>(), carWheel);
    // No component is added or removed here, so the move alone must change the parent answer.
    hitch.transform().SetParent(&trailer.transform());
    EXPECT_EQ(hitch.GetComponentInParent<Wheel>(), nullptr);
    Wheel* trailerWheel = trailer.AddComponent<Wheel>();
    EXPECT_EQ(hitch.GetComponentInParent<Wheel>(), trailerWheel);
}

TEST_F(ComponentLookup, AComponentBeingRemovedIsNotFoundByItselfOrItsSiblings) {
    // Neither null nor a real part, so the later check also proves that OnRemove wrote its answer;
    // sawItself starts true for the same reason.
    Part* seen = reinterpret_cast<Part*>(1);
    bool sawItself = true;
    Watcher* w = car.AddComponent<Watcher>();
    w->seenOnRemove = &seen;
    w->sawItself = &sawItself;
    Door* door = car.AddComponent<Door>();
    scene.Destroy(w);
    scene.FlushDestroyed();
    EXPECT_EQ(seen, door) << "OnRemove still finds the siblings";
    EXPECT_FALSE(sawItself) << "the destructor no longer finds itself";
    EXPECT_EQ(car.GetComponent<Watcher>(), nullptr);
}

} // namespace
} // namespace ct
