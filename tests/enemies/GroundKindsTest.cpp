// The ground kinds from their prefabs, on the enemies' test terrain: pig,
// rhino, snail, turtle and trunk.
#include <cmath>

#include "EnemyLevel.h"
#include "enemies/EnemyHP.h"
#include "enemies/EnemyPig.h"
#include "enemies/EnemyRino.h"
#include "enemies/EnemySnail.h"
#include "enemies/EnemyTrunk.h"
#include "enemies/EnemyTurtle.h"
#include "enemies/Projectile.h"
#include "level/PlayerHealth.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace ct::test {
namespace {

// Spawns ground enemies from their prefabs into the test level, steps the physics and reads the
// outcome from animator flags, speeds, tags, layers, sounds and the objects left behind. Each test
// loads the level before it spawns or moves anything, because the scene and the character come
// with it. Behaviour is driven either by placing the character and letting time run, or by calling
// an enemy's methods directly between steps. Waits are chosen to end shortly before and shortly
// after a timed change, so shifting one wait moves all the later checks in that test.
class GroundKinds : public EnemyLevel {
protected:
    // Builds the path from the bare name, so "Pig" loads prefabs/enemies/Pig.json. T has to sit on
    // the very object SpawnPrefab returns, as the result is a reference to it.
    template <class T> T& Spawn(const char* prefab, Vector3 at) {
        GameObject& o = SpawnPrefab(std::string("prefabs/enemies/") + prefab + ".json", at);
        T* t = o.GetComponent<T>();
        EXPECT_NE(t, nullptr) << prefab;
        return *t;
    }
    // Reads the flag from the Animator on the component's own object, so the caller can pass the
    // enemy script itself.
    static bool Flag(Component& c, const char* name) { return c.GetComponent<Animator>()->GetBool(name); }
    PlayerHealth& health() const { return *player().GetComponent<PlayerHealth>(); }
    /// Drops the character from `height` above `x` and lets it land.
    void DropPlayerOn(float x, float height, int steps = 40) {
        Seconds(0.6f);  // past the first half second in which every hit is too soon
        PutPlayer({x, height, 0});
        Steps(steps);
    }
};

// ---- Pig ----

struct AngryCase {
    // Becomes the suffix of the generated test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    // True to flip the pig before it gets angry.
    bool turned;
    // Signed speed along x, negative towards decreasing x; compared with both the script's speed
    // and the body's velocity.
    float expected;
};
class PigAnger : public GroundKinds, public ::testing::WithParamInterface<AngryCase> {};

// The speed is read straight after BecameAngry, the body's velocity only after one more step, in
// which the speed reaches the body.
TEST_P(PigAnger, RunsAtAngrySpeedTheWayItFaces) {
    Load();
    EnemyPig& pig = Spawn<EnemyPig>("Pig", {0, 0, 0});
    Steps(1);
    if (GetParam().turned) pig.Flip();
    pig.BecameAngry();
    EXPECT_FLOAT_EQ(pig.speed, GetParam().expected);
    EXPECT_TRUE(Flag(pig, "run"));
    Steps(1);
    EXPECT_FLOAT_EQ(pig.GetComponent<Rigidbody2D>()->velocity().x, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Facing, PigAnger, ::testing::Values(
    AngryCase{"FacingDecreasingX", false, -4.5f}, AngryCase{"Turned", true, 4.5f}),
    [](const auto& info) { return std::string(info.param.name); });

// Damage is dealt by direct calls, so no character has to land on the pig. The first point leaves
// it alive and running; the second moves it to the dying layer and switches its script off. The
// absolute value keeps the speed check free of the facing.
TEST_F(GroundKinds, ThePigPrefabTurnsAngryAtTheFirstStompAndDiesAtTheSecond) {
    Load();
    EnemyPig& pig = Spawn<EnemyPig>("Pig", {0, 0, 0});
    EnemyHP& hp = *pig.GetComponent<EnemyHP>();
    Steps(1);
    hp.TakeDamage(1);
    EXPECT_TRUE(Flag(pig, "run"));
    EXPECT_FLOAT_EQ(std::fabs(pig.speed), 4.5f);
    hp.TakeDamage(1);
    EXPECT_EQ(pig.gameObject().layer(), kDying);
    EXPECT_FALSE(pig.enabled);
}

// ---- Rhino ----

TEST_F(GroundKinds, TheRhinoStandsUntilTheCharacterIsNearThenChargesTheWayItFacesAtTwiceItsSpeed) {
    Load();
    EnemyRino& rhino = Spawn<EnemyRino>("Rhino", {-9, 0, 0});
    Rigidbody2D* rb = rhino.GetComponent<Rigidbody2D>();
    Seconds(1.2f);  // its first second is not driven
    EXPECT_FLOAT_EQ(rhino.speed, 0) << "the character is 16 away";
    EXPECT_NEAR(rhino.transform().position().x, -9, 0.05f);

    // The character behind it, 4 away: it charges the way it faces, not at the character.
    PutPlayer({-5, 0, 0});
    Steps(2);
    EXPECT_FLOAT_EQ(rhino.speed, -8);
    EXPECT_FLOAT_EQ(rb->velocity().x, -8);
    EXPECT_TRUE(Flag(rhino, "run"));

    // Into the west wall: knocked up and towards increasing x, "Force", turned about.
    Log::TakeCaptured();
    // Asks before each step and stops at the first yes, so the checks below see the rhino as the
    // impact left it, with no further step to change its velocity. The limit of 100 steps turns a
    // rhino that never arrives into a failure.
    ASSERT_TRUE([&] {
        for (int i = 0; i < 100; ++i) {
            if (rhino.IsWall()) return true;
            Steps(1);
        }
        return false;
    }());
    // The captured log was taken just before the run to the wall, so this text comes from the
    // impact.
    EXPECT_TRUE(Log::CapturedContains("Force"));
    EXPECT_FALSE(rhino.isRight) << "turned about";
    EXPECT_TRUE(rhino.transform().IsMirrored());
    EXPECT_FLOAT_EQ(rhino.speed, 0);
    EXPECT_TRUE(Flag(rhino, "hitwall"));
    EXPECT_FALSE(Flag(rhino, "run"));
    EXPECT_GT(rb->velocity().y, 1) << "knocked up";
    EXPECT_GT(rb->velocity().x, 1) << "and away from the wall";

    // For a second the body is the physics' alone; then, with the character in
    // range, it charges the new way.
    Steps(10);
    EXPECT_NE(rb->velocity().x, rhino.speed) << "not driven within the second";
    Seconds(1);
    // The second has run out and the rhino now faces increasing x, where the character still is,
    // hence the same 8 with the opposite sign.
    EXPECT_FLOAT_EQ(rhino.speed, 8);
}

TEST_F(GroundKinds, ARhinoLevelWithTheCharacterStops) {
    Load();
    EnemyRino& rhino = Spawn<EnemyRino>("Rhino", {-9, 0, 0});
    Seconds(1.2f);
    PutPlayer({-7, 0, 0});
    Steps(2);
    // An assertion, because a stop proves something only if the rhino was charging.
    ASSERT_FLOAT_EQ(rhino.speed, -8);
    // Exactly level in x (as the test pins it) stops the charge.
    player().GetComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
    // The rhino may move in each step, so the character is put back above it every time. Being
    // kinematic, it doesn't fall from its height of 3 in between.
    for (int i = 0; i < 3; ++i) {
        PutPlayer({rhino.transform().position().x, 3, 0});
        Steps(1);
    }
    // The last step may have parted the two again. Matching x once more and calling Moove by hand
    // leaves no step between them, so the positions are exactly equal when the rhino compares
    // them.
    PutPlayer({rhino.transform().position().x, 3, 0});
    rhino.Moove();
    EXPECT_FLOAT_EQ(rhino.speed, 0);
    EXPECT_FALSE(Flag(rhino, "run"));
}

// ---- Snail ----

TEST_F(GroundKinds, TheSnailRaisesHitWallAtTheWallAndLowersIt04SecondsAfterTheLastContact) {
    Load();
    EnemySnail& snail = Spawn<EnemySnail>("Snail", {-12, 0.5f, 0});
    bool hit = false;
    // Ends on the first step that shows the flag, so the waits below count from the moment of
    // contact.
    for (int i = 0; i < 200 && !hit; ++i) {
        Steps(1);
        hit = Flag(snail, "hitWall");
    }
    ASSERT_TRUE(hit) << "it reached the west wall";
    EXPECT_FALSE(snail.isRight) << "and turned";
    // 0.36 s is short of the 0.4 s and the 0.46 s reached below is past it. The spare 0.06 s
    // allows for contact that lasts a few steps longer than the first one.
    Seconds(0.36f);
    EXPECT_TRUE(Flag(snail, "hitWall"));
    Seconds(0.1f);
    EXPECT_FALSE(Flag(snail, "hitWall"));
}

TEST_F(GroundKinds, AnAngrySnailLeavesAMiniSnailForThreeSecondsAndRollsOnInItsShell) {
    Load();
    EnemySnail& snail = Spawn<EnemySnail>("Snail", {0, 0.5f, 0});
    Steps(5);
    // Taken before the damage, as both the mini snail's place and the distance rolled are measured
    // from here.
    const Vector3 at = snail.transform().position();
    snail.GetComponent<EnemyHP>()->TakeDamage(1);  // OnDamage -> BecameAngry

    EXPECT_TRUE(Flag(snail, "angry"));
    EXPECT_EQ(Count("MiniSnail"), 1);
    GameObject* mini = nullptr;
    // A destroyed object can still be in the scene's list, so those are passed over.
    for (const auto& o : scene().objects())
        if (o->name == "MiniSnail" && !o->destroyed()) mini = o.get();
    ASSERT_NE(mini, nullptr);
    EXPECT_NEAR(mini->transform().position().x, at.x, 1e-4f);
    EXPECT_FALSE(snail.GetComponent<BoxCollider2D>()->enabled);
    EXPECT_EQ(snail.GetComponent<CircleCollider2D>()->offset, Vector2(0.15f, 0));
    EXPECT_FLOAT_EQ(snail.wallCheck->localPosition().x, -0.5f);
    EXPECT_FLOAT_EQ(snail.speed, -5);

    Seconds(1);
    EXPECT_LT(snail.transform().position().x, at.x - 3) << "rolling at 5";
    EXPECT_NEAR(snail.transform().position().y, at.y, 0.08f) << "on its circle alone, still on the floor";
    // Together with the second above this makes 2.9 s since the damage, just before the mini snail
    // goes; the next 0.2 s makes 3.1 s, just after.
    Seconds(1.9f);
    EXPECT_EQ(Count("MiniSnail"), 1);
    Seconds(0.2f);
    EXPECT_EQ(Count("MiniSnail"), 0) << "gone 3 s after the snail turned angry";
}

TEST_F(GroundKinds, AMiniSnailGoesWithASnailKilledBeforeItsThreeSeconds) {
    Load();
    EnemySnail& snail = Spawn<EnemySnail>("Snail", {0, 0.5f, 0});
    Steps(2);
    EnemyHP& hp = *snail.GetComponent<EnemyHP>();
    hp.TakeDamage(1);
    hp.TakeDamage(1);  // killed at once: the snail is removed 2 s later
    // Past the snail's removal at 2 s but before the mini snail's own 3 s are over, so its absence
    // here can only come from the snail's end.
    Seconds(2.2f);
    EXPECT_EQ(Count("Snail"), 0);
    EXPECT_EQ(Count("MiniSnail"), 0);
}

// ---- Turtle ----

TEST_F(GroundKinds, TheTurtleSpikesOutThenInOnItsTwoDelaysAndAlwaysFacesTheCharacter) {
    Load();
    EnemyTurtle& turtle = Spawn<EnemyTurtle>("Turtle", {0, 0, 0});
    // The spikes start out, go in after offSpikesDelay and come out again after onSpikesDelay.
    // With 2 and 3 they are out until 2 s, in until 5 s, out until 7 s and in until 10 s; the
    // samples below lie 0.1 s either side of the switches.
    turtle.offSpikesDelay = 2;
    turtle.onSpikesDelay = 3;
    struct At { float t; const char* tag; };
    float now = 0;
    for (At k : {At{0.1f, "turtle"}, At{1.9f, "turtle"}, At{2.1f, "Enemy"}, At{4.9f, "Enemy"}, At{5.1f, "turtle"},
                 At{6.9f, "turtle"}, At{7.1f, "Enemy"}}) {
        // The rows hold times since the spawn, so only the difference is waited: from 0.1 to 1.9
        // that is 1.8 s.
        Seconds(k.t - now);
        now = k.t;
        EXPECT_EQ(turtle.gameObject().tag(), k.tag) << "at " << k.t << " s";
    }
    EXPECT_EQ(Plays("audio/sfx/turtleattack.wav"), 0) << "the character is outside its zone";
    EXPECT_TRUE(turtle.isRight) << "the character is on the decreasing-x side";
    PutPlayer({5, 0, 0});
    Steps(2);
    EXPECT_FALSE(turtle.isRight);
    EXPECT_TRUE(turtle.transform().IsMirrored());
    // The spikes went in at 7 s and are due out at 10 s. This wait starts just after 7.1 s, so it
    // takes in that switch with the character now near enough to hear it.
    Seconds(3);
    EXPECT_GE(Plays("audio/sfx/turtleattack.wav"), 1) << "heard inside its zone";
}

TEST_F(GroundKinds, ATurtleWithItsSpikesOutCannotBeStompedAndHurts) {
    Load();
    EnemyTurtle& turtle = Spawn<EnemyTurtle>("Turtle", {0, 0, 0});
    // Outlasts the whole drop, which takes 0.6 s and 40 steps of 0.02 s, so the spikes are still
    // out at the landing.
    turtle.offSpikesDelay = 5;
    Steps(1);
    ASSERT_EQ(turtle.gameObject().tag(), "turtle");
    const int before = health().currentHealth;
    DropPlayerOn(0, 3);
    EXPECT_EQ(turtle.GetComponent<EnemyHP>()->CurrentHitPoint(), 1);
    EXPECT_EQ(health().currentHealth, before - 1);
}

TEST_F(GroundKinds, ATurtleWithItsSpikesInIsStomped) {
    Load();
    EnemyTurtle& turtle = Spawn<EnemyTurtle>("Turtle", {0, 0, 0});
    // The spikes go in at 0.1 s and stay in until 5.1 s, while the drop is over at about 1.7 s.
    turtle.offSpikesDelay = 0.1f;
    turtle.onSpikesDelay = 5;
    Seconds(0.3f);
    ASSERT_EQ(turtle.gameObject().tag(), "Enemy");
    const int before = health().currentHealth;
    DropPlayerOn(0, 3);
    EXPECT_LE(turtle.GetComponent<EnemyHP>()->CurrentHitPoint(), 0);
    EXPECT_EQ(health().currentHealth, before);
    EXPECT_EQ(turtle.gameObject().layer(), kDying);
}

// ---- Trunk ----

TEST_F(GroundKinds, TheTrunkShootsAtOnceOnSightThenEveryThreeSecondsAndStands) {
    Load();
    EnemyTrunk& trunk = Spawn<EnemyTrunk>("Trunk", {0, 0, 0});
    player().GetComponent<PlayerHealth>()->shield = true;  // the shots burst on it harmlessly
    Seconds(1);
    EXPECT_EQ(Plays("audio/sfx/trunkattack.wav"), 0) << "the character is 25 behind its back";
    EXPECT_FALSE(trunk.IsPlayer());

    // Measured from where the trunk is now, since it walks while it sees nobody; lower x is the
    // side it faces.
    PutPlayer({trunk.transform().position().x - 5, 0, 0});
    Steps(2);  // queries see the character where the next step puts its body
    EXPECT_TRUE(trunk.IsPlayer());
    EXPECT_EQ(Plays("audio/sfx/trunkattack.wav"), 1) << "the first shot at once";
    EXPECT_TRUE(Flag(trunk, "attack"));
    EXPECT_EQ(Count("TrunkBullet"), 1);
    Steps(5);
    EXPECT_NEAR(trunk.GetComponent<Rigidbody2D>()->velocity().x, 0, 1e-4f) << "it stands while it sees";
    // With the five steps before it this is about 2.9 s after the first shot, too early for a
    // second; the 0.3 s below passes the 3 s mark.
    Seconds(2.8f);
    EXPECT_EQ(Plays("audio/sfx/trunkattack.wav"), 1);
    Seconds(0.3f);
    EXPECT_EQ(Plays("audio/sfx/trunkattack.wav"), 2) << "every 3 s";
}

TEST_F(GroundKinds, TheTrunksShotFliesTheWayItFacesAndBurstsOnTheCharacter) {
    Load();
    EnemyTrunk& trunk = Spawn<EnemyTrunk>("Trunk", {0, 0, 0});
    // Takes the character past its first half second, in which a hit would cost it nothing.
    Seconds(0.6f);
    PutPlayer({trunk.transform().position().x - 5, 0, 0});
    const int before = health().currentHealth;
    Steps(2);
    GameObject* shot = nullptr;
    for (const auto& o : scene().objects())
        if (o->name == "TrunkBullet" && !o->destroyed()) shot = o.get();
    ASSERT_NE(shot, nullptr);
    EXPECT_FLOAT_EQ(shot->GetComponent<Projectile>()->speed, -0.2f) << "negated: it faces decreasing x";
    // The Ref turns false once the object is destroyed, so it can still be asked after the burst,
    // when the plain pointer can't be used.
    Ref<GameObject> alive = shot;
    // At 0.2 a step, which is 10 a second, the 5 units to the character take about half a second.
    Seconds(0.6f);
    EXPECT_FALSE(alive) << "burst on the character";
    EXPECT_EQ(health().currentHealth, before - 1);
}

TEST_F(GroundKinds, TheTrunkPausesAfterTurningAtAWall) {
    Load();
    EnemyTrunk& trunk = Spawn<EnemyTrunk>("Trunk", {-12, 0, 0});
    bool stopped = false;
    for (int i = 0; i < 200 && !stopped; ++i) {
        Steps(1);
        stopped = trunk.IsStop();
    }
    ASSERT_TRUE(stopped);
    EXPECT_FALSE(trunk.isRight) << "turned at the west wall";
    const float x = trunk.transform().position().x;
    // The trunk still stands at 1.8 s and walks again by 2.4 s, so the pause has to end between
    // the two.
    Seconds(1.8f);
    EXPECT_NEAR(trunk.transform().position().x, x, 0.1f) << "stands for stopDelay";
    Seconds(0.6f);
    EXPECT_FALSE(trunk.IsStop());
    EXPECT_GT(trunk.transform().position().x, x + 0.3f) << "walks back";
}

} // namespace
} // namespace ct::test
