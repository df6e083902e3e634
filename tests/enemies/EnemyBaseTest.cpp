// The movement base (patrol, turn) and the hit points (hits, the killing hit,
// the death reactions) on the enemies' test terrain.
#include <algorithm>

#include "EnemyLevel.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyHP.h"
#include "enemies/EnemyHPRock.h"
#include "level/GameManager.h"
#include "level/PlayerHealth.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/PlayerMoovement.h"

namespace ct::test {
namespace {

// Puts enemies on the test terrain, advances fixed steps, and reads back their facing, speed,
// place, hit points and score. The patrol tests run one to the end of its stretch and check that
// it turns. The hit point tests call TakeDamage directly and use hidden marker objects to see
// which event list ran, and the rock tests do the same on a child of a moving parent. The last two
// tests leave the damage to real contact between the character and an enemy.
class Patrol : public EnemyLevel {};

// One patrol, two ways to end a run: a wall ahead, or (wallIsDown) the floor
// ending ahead. Either way the enemy turns back and stays on its stretch.
struct PatrolCase {
    const char* name;
    Vector2 start;
    // The sign gives the direction of the first run.
    float speed;
    bool wallIsDown;
    float turnNear;  // x where the run must turn
    float floorY;    // where its feet stay
};

class PatrolTurns : public Patrol, public ::testing::WithParamInterface<PatrolCase> {};

TEST_P(PatrolTurns, TurnsBackAtTheEndOfItsRunAndKeepsItsFeet) {
    const PatrolCase& k = GetParam();
    Load();
    Patroller p = MakePatroller(k.start, k.speed, k.wallIsDown);
    Steps(2);
    // Multiplying by this makes "ahead" positive for both directions, so one set of checks serves
    // runs to the left and to the right.
    const float dir = k.speed > 0 ? 1.f : -1.f;

    // Run to the end of the stretch: the step that turns already moves the new way.
    bool turned = false;
    float furthest = p.object->transform().position().x;
    for (int i = 0; i < 600 && !turned; ++i) {
        Steps(1);
        furthest = dir > 0 ? std::max(furthest, p.object->transform().position().x)
                           : std::min(furthest, p.object->transform().position().x);
        // The product is positive while the enemy keeps its first direction and drops below zero
        // in the step that turns it: -3 * -1 = 3 before, 3 * -1 = -3 after.
        turned = p.enemy->speed * dir < 0;
    }
    ASSERT_TRUE(turned) << "never turned";
    // Holds for the run that starts to the left as well: the flag begins as true whatever the sign
    // of the speed, so here it says "not turned yet" and not which way is right.
    EXPECT_FALSE(p.enemy->isRight) << "a turn toggles the facing";
    EXPECT_TRUE(p.object->transform().IsMirrored()) << "and turns the object about";
    EXPECT_NEAR(furthest, k.turnNear, 0.6f);
    EXPECT_FLOAT_EQ(p.object->GetComponent<Rigidbody2D>()->velocity().x, -k.speed) << "turned in this step";

    // Back the other way, and round again: it never leaves its stretch.
    for (int i = 0; i < 400; ++i) {
        Steps(1);
        const Vector3 at = p.object->transform().position();
        // The height catches a fall off the platform; the next line catches going too far past the
        // end of the first run. At the left end, x = turnNear - 0.7 gives -1 * -0.7 = 0.7 and
        // fails.
        ASSERT_NEAR(at.y, k.floorY, 0.05f) << "step " << i;
        ASSERT_LT(dir * (at.x - k.turnNear), 0.6f) << "step " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, PatrolTurns, ::testing::Values(
    PatrolCase{"WallAhead", {6, 0}, 4, false, kWallFace - 0.5f - 0.6f + 0.125f, 0},
    PatrolCase{"LedgeAhead", {-8, kPlatformTop}, -3, true, kPlatformLeft + 0.6f - 0.125f, kPlatformTop},
    PatrolCase{"LedgeBehind", {-8, kPlatformTop}, 3, true, kPlatformRight - 0.6f + 0.125f, kPlatformTop}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Patrol, WithoutWallIsDownItWalksOffALedge) {
    Load();
    Patroller p = MakePatroller({-8, kPlatformTop}, -3, false);
    Seconds(3);
    EXPECT_LT(p.object->transform().position().y, 0.1f) << "the ledge is no reason to turn";
}

TEST_F(Patrol, FlipTogglesFacingNegatesSpeedAndMirrorsTheWallCheck) {
    Load();
    Patroller p = MakePatroller({0, 0}, 4);
    Steps(1);
    // Taken relative to the object, because the enemy has moved during the step. No step runs
    // between the turns below, so just the turning can change the offset.
    const float before = p.enemy->wallCheck->position().x - p.object->transform().position().x;
    p.enemy->Flip();
    EXPECT_FALSE(p.enemy->isRight);
    EXPECT_FLOAT_EQ(p.enemy->speed, -4);
    EXPECT_NEAR(p.enemy->wallCheck->position().x - p.object->transform().position().x, -before, 1e-4f);
    p.enemy->Flip();
    EXPECT_TRUE(p.enemy->isRight);
    EXPECT_FLOAT_EQ(p.enemy->speed, 4);
    EXPECT_FALSE(p.object->transform().IsMirrored());
}

TEST_F(Patrol, ADisabledEnemyStopsDrivingItsBody) {
    Load();
    Patroller p = MakePatroller({0, 0}, 4);
    Steps(5);
    p.enemy->SetEnabled(false);
    Rigidbody2D* rb = p.object->GetComponent<Rigidbody2D>();
    // Disabling does not stop the body, it only ends the setting of its speed. Cleared by hand,
    // the speed has to stay 0; an enemy still at work would bring it back to 4.
    rb->SetVelocity({0, 0});
    Steps(5);
    EXPECT_FLOAT_EQ(rb->velocity().x, 0);
}

// ---- Hit points ----

class HitPoints : public EnemyLevel {
protected:
    /// An animator with the "hit" flag, so the flag can be read back.
    static void GiveHitFlag(GameObject& o) {
        auto c = std::make_shared<AnimatorController>();
        c->parameters.push_back({"hit", ParamType::Bool, 0});
        // A single state without transitions, so the flag has no effect on the animation and keeps
        // what was last written to it.
        AnimState idle;
        idle.name = "idle";
        c->states.push_back(idle);
        Animator* anim = o.AddComponent<Animator>();
        anim->controller = c;
    }

    /// A standing enemy with a hit flag and two counting event lists.
    Patroller Standing(int hitPoints) {
        Patroller p = MakePatroller({0, 0}, 0, false, hitPoints);
        GiveHitFlag(*p.object);
        onDamage = &HiddenTemplate("OnDamageTarget");
        endDamage = &HiddenTemplate("EndDamageTarget");
        // Each list shows its own hidden marker, so a test sees which ran.
        p.hp->OnDamage.Add(onDamage, "GameObject", "SetActive", true);
        p.hp->EndDamage.Add(endDamage, "GameObject", "SetActive", true);
        Steps(1);
        return p;
    }

    GameObject* onDamage = nullptr;
    GameObject* endDamage = nullptr;
};

TEST_F(HitPoints, ThreeStompsTwoHitsThenTheKillScoresOnceDropsAndRemovesTwoSecondsLater) {
    Load();
    Patroller p = Standing(3);
    Animator* anim = p.object->GetComponent<Animator>();
    const int score = gm().totalScore;
    // A Ref turns false once its object has been removed, which a plain pointer could not show.
    Ref<GameObject> enemy = p.object;

    p.hp->TakeDamage(1);
    EXPECT_EQ(p.hp->CurrentHitPoint(), 2);
    EXPECT_TRUE(onDamage->activeSelf()) << "a surviving hit runs OnDamage";
    EXPECT_FALSE(endDamage->activeSelf());
    EXPECT_TRUE(anim->GetBool("hit"));
    // 0.46 s and then 0.52 s lie either side of the 0.5 s for which the flag stays up.
    Seconds(0.46f);
    EXPECT_TRUE(anim->GetBool("hit"));
    Seconds(0.06f);
    EXPECT_FALSE(anim->GetBool("hit")) << "the hit flag is down 0.5 s later";

    // The event can only switch the marker on, so it is switched off before each hit; otherwise it
    // would still show the one before.
    onDamage->SetActive(false);
    p.hp->TakeDamage(1);
    EXPECT_TRUE(onDamage->activeSelf());
    EXPECT_EQ(gm().totalScore, score) << "no score before the kill";

    onDamage->SetActive(false);
    p.hp->TakeDamage(1);
    EXPECT_EQ(p.hp->CurrentHitPoint(), 0);
    EXPECT_FALSE(onDamage->activeSelf()) << "the kill does not run OnDamage";
    EXPECT_TRUE(endDamage->activeSelf()) << "the kill runs EndDamage";
    EXPECT_EQ(gm().totalScore, score + 5);

    // A second stomp in the dying phase (the stomp box and the body in one landing).
    endDamage->SetActive(false);
    p.hp->TakeDamage(1);
    EXPECT_EQ(gm().totalScore, score + 5) << "the kill scores once";
    EXPECT_FALSE(endDamage->activeSelf()) << "EndDamage runs once";

    // 1.9 s and then 2.1 s bracket the removal.
    Seconds(1.9f);
    EXPECT_TRUE(enemy) << "still there 1.9 s after the kill";
    Seconds(0.2f);
    EXPECT_FALSE(enemy) << "gone 2 s after the kill";
}

struct KillCase {
    const char* name;
    int hitPoints;
    int damage;
    bool doubler;
    int scoreGained;
    // Not held at zero: 2 hit points less 5 damage leave -3, and an unset 0 goes to -1 at the
    // first hit.
    int hitPointsLeft;
};

class KillingHit : public HitPoints, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KillingHit, Scores) {
    const KillCase& k = GetParam();
    Load();
    Patroller p = Standing(k.hitPoints);
    gm().doubler = k.doubler;
    const int before = gm().totalScore;
    p.hp->TakeDamage(k.damage);
    EXPECT_EQ(gm().totalScore - before, k.scoreGained);
    EXPECT_EQ(p.hp->CurrentHitPoint(), k.hitPointsLeft);
    // The marker has to follow the score: the EndDamage list runs on a kill and not on a hit that
    // is survived.
    EXPECT_EQ(endDamage->activeSelf(), k.scoreGained > 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, KillingHit, ::testing::Values(
    KillCase{"UnsetHitPointsDieAtTheFirstHit", 0, 1, false, 5, -1},
    KillCase{"OneHitPointLeft", 1, 1, false, 5, 0},
    KillCase{"UnderTheDoubler", 1, 1, true, 10, 0},
    KillCase{"DamageBeyondTheHitPointsGoesNegative", 2, 5, false, 5, -3},
    KillCase{"ASurvivingHitScoresNothing", 2, 1, true, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HitPoints, ADiamondDropsAtTheEnemyByItsChance) {
    Load();
    GameObject& diamond = HiddenTemplate("DroppedDiamond");
    // Finds the dropped copies by the start of their name, which they share with the template, and
    // leaves out the template itself.
    auto drops = [&] {
        std::vector<Vector3> at;
        for (const auto& o : scene().objects())
            if (o->name.rfind("DroppedDiamond", 0) == 0 && o.get() != &diamond) at.push_back(o->transform().position());
        return at;
    };
    // dropsAfter is the total so far, as earlier diamonds stay in the scene: 1, still 1 after the
    // chance of 0, then 2. Chances of 0 and 1 keep luck out of the result.
    struct Case { float x; float chance; size_t dropsAfter; };
    for (Case k : {Case{3, 1.f, 1}, Case{5, 0.f, 1}, Case{7, 1.f, 2}}) {
        Patroller p = MakePatroller({k.x, 0}, 0, false, 1);
        p.hp->dimond = &diamond;
        p.hp->dimondSpawnValue = k.chance;
        Steps(1);
        const Vector3 at = p.object->transform().position();
        p.hp->TakeDamage(1);
        std::vector<Vector3> d = drops();
        ASSERT_EQ(d.size(), k.dropsAfter) << "chance " << k.chance;
        if (k.chance == 1.f) {
            EXPECT_NEAR(d.back().x, at.x, 1e-4f) << "dropped where the enemy was";
            EXPECT_NEAR(d.back().y, at.y, 1e-4f);
            // With two diamonds down, they must lie at different places, each where its own enemy
            // died.
            EXPECT_TRUE(d.size() == 1 || d.front().x != d.back().x);
        }
    }
}

TEST_F(HitPoints, EnemyDethThrowsTheBodyUpOnTheDyingLayerAndStopsTheMovement) {
    Load();
    Patroller p = MakePatroller({0, 0}, 3, false, 1);
    GiveHitFlag(*p.object);
    p.hp->jumpForce = 12;
    // The death reaction is not built into TakeDamage; it runs because it is entered by name in
    // the list for the killing hit.
    p.hp->EndDamage.Add(p.object, "EnemyHP", "EnemyDeth");
    Rigidbody2D* rb = p.object->GetComponent<Rigidbody2D>();
    // Starts as Kinematic so the check below can see the death make it Dynamic.
    rb->bodyType = RigidbodyType2D::Kinematic;
    Steps(1);

    p.hp->TakeDamage(1);
    EXPECT_EQ(p.object->layer(), kDying);
    EXPECT_TRUE(p.object->GetComponent<Animator>()->GetBool("hit"));
    EXPECT_EQ(rb->bodyType, RigidbodyType2D::Dynamic);
    // Exact, since no step has run after the kill and gravity has not slowed the throw yet.
    EXPECT_EQ(rb->velocity(), Vector2(0, 12));
    EXPECT_FLOAT_EQ(rb->gravityScale, 2);
    EXPECT_FALSE(p.enemy->enabled);

    // It rises, falls back through nothing but the ground, and is removed.
    Steps(10);
    // 10 steps are 0.2 s; at 12 units a second that is up to 2.4 units, less what gravity takes.
    EXPECT_GT(p.object->transform().position().y, 1);
    Ref<GameObject> gone = p.object;
    Seconds(2);
    EXPECT_FALSE(gone);
}

// ---- The rock variant ----

class Rocks : public HitPoints {
protected:
    /// A rock: a moving parent with the Enemy, and the hit points on a child
    /// with its own body.
    struct Rock {
        GameObject* parent = nullptr;
        GameObject* child = nullptr;
        Enemy* enemy = nullptr;
        EnemyHPRock* hp = nullptr;
    };
    Rock MakeRock(int next) {
        Scene& s = scene();
        // Both objects get their parts and values before FinishBuilding, and creation is run for
        // the parent only after that.
        s.BeginBuilding();
        Rock r;
        r.parent = &s.CreateObject("RockHead");
        r.parent->transform().SetPosition({2, 4, 0});
        r.enemy = r.parent->AddComponent<Enemy>();
        r.enemy->speed = 0;
        r.child = &s.CreateObject("Rock", &r.parent->transform());
        r.child->SetTag("Enemy");
        r.child->SetLayer(kEnemy);
        Rigidbody2D* rb = r.child->AddComponent<Rigidbody2D>();
        rb->bodyType = RigidbodyType2D::Kinematic;
        r.child->AddComponent<BoxCollider2D>()->size = {1, 1};
        r.hp = r.child->AddComponent<EnemyHPRock>();
        r.hp->nextRockNumber = next;
        r.hp->EndDamage.Add(r.child, "EnemyHPRock", "EnemyRockDeth");
        s.FinishBuilding();
        s.RunCreation(*r.parent);
        GiveHitFlag(*r.child);
        // The animator is added after creation has run for the rock, so its own OnCreate is called
        // by hand.
        r.child->GetComponent<Animator>()->OnCreate();
        return r;
    }
};

TEST_F(Rocks, ARockOfTheChainSpawnsTheNumberedKindHalfAUnitBelow) {
    Load();
    GameObject& second = HiddenTemplate("Rock2");
    GameObject& third = HiddenTemplate("Rock3");
    Rock r = MakeRock(3);
    // A rock's number is two more than its index: 2 stands at index 0 and 3 at index 1.
    r.hp->rocks = {&second, &third};
    Steps(1);
    r.hp->TakeDamage(1);
    EXPECT_FALSE(r.enemy->enabled) << "the parent's movement stops";
    EXPECT_TRUE(r.child->GetComponent<Animator>()->GetBool("hit"));
    GameObject* spawned = nullptr;
    for (const auto& o : scene().objects())
        if (o->name.rfind("Rock3", 0) == 0 && o.get() != &third) spawned = o.get();
    ASSERT_NE(spawned, nullptr) << "number 3 is the template at index 1";
    EXPECT_NEAR(spawned->transform().position().x, 2, 1e-4f);
    // The parent stands at height 4 and the new rock appears at 4 - 0.5 = 3.5.
    EXPECT_NEAR(spawned->transform().position().y, 3.5f, 1e-4f);
    EXPECT_EQ(r.child->GetComponent<Rigidbody2D>()->bodyType, RigidbodyType2D::Kinematic)
        << "the body stays as it is";
    EXPECT_EQ(r.child->layer(), kEnemy);
}

TEST_F(Rocks, TheLastRockIsThrownUpAtTenWhatEverItsJumpForce) {
    Load();
    // Number 0 means that no rock follows, and this one is thrown up instead.
    Rock r = MakeRock(0);
    // Set to something other than 10, so the speed checked below cannot have come from this field.
    r.hp->jumpForce = 3;
    Steps(1);
    r.hp->TakeDamage(1);
    Rigidbody2D* rb = r.child->GetComponent<Rigidbody2D>();
    EXPECT_EQ(rb->bodyType, RigidbodyType2D::Dynamic);
    EXPECT_EQ(rb->velocity(), Vector2(0, 10));
    EXPECT_FLOAT_EQ(rb->gravityScale, 2);
    EXPECT_FALSE(r.enemy->enabled);
    EXPECT_EQ(r.child->layer(), kEnemy) << "the layer is not changed";
}

TEST_F(Rocks, ANumberWithoutATemplateSpawnsNothing) {
    Load();
    // The list of rocks is left empty, so the number 7 matches no entry; the parent's movement has
    // to stop all the same.
    Rock r = MakeRock(7);
    Steps(1);
    const size_t before = scene().objects().size();
    r.hp->TakeDamage(1);
    EXPECT_EQ(scene().objects().size(), before);
    EXPECT_FALSE(r.enemy->enabled);
}

// ---- Stomp against hit: the character's contact rules on a real enemy ----

class StompOrHit : public EnemyLevel {};

TEST_F(StompOrHit, LandingOnAnEnemyDamagesItAndBouncesTheCharacter) {
    Load();
    Patroller p = MakePatroller({0, 0}, 0, false, 3);
    Seconds(0.6f);  // past the character's first half second of invulnerability
    PutPlayer({0, 3, 0});
    const int health = player().GetComponent<PlayerHealth>()->currentHealth;
    bool bounced = false;
    for (int i = 0; i < 60 && !bounced; ++i) {
        Steps(1);
        // A falling or standing character has no upward speed, so more than 5 can only be the
        // bounce.
        bounced = player().GetComponent<Rigidbody2D>()->velocity().y > 5;
    }
    EXPECT_TRUE(bounced);
    // Asks for a loss and not for an exact number of points.
    EXPECT_LT(p.hp->CurrentHitPoint(), 3) << "the stomp took hit points";
    EXPECT_EQ(player().GetComponent<PlayerHealth>()->currentHealth, health) << "and cost the character nothing";
}

TEST_F(StompOrHit, WalkingIntoAnEnemyHurtsTheCharacterAndNotTheEnemy) {
    Load();
    Patroller p = MakePatroller({-20, 0}, 0, false, 3);
    Seconds(0.6f);
    PutPlayer({-23, 0, 0});
    PlayerHealth* health = player().GetComponent<PlayerHealth>();
    const int before = health->currentHealth;
    player().GetComponent<PlayerMoovement>()->horizontalMoove = 7;
    // Stops at the first loss of health, so exactly one point must be gone. The limit of 100 steps
    // gives the character 2 s to walk the 3 units to the enemy.
    for (int i = 0; i < 100 && health->currentHealth == before; ++i) Steps(1);
    EXPECT_EQ(health->currentHealth, before - 1);
    EXPECT_EQ(p.hp->CurrentHitPoint(), 3);
}

} // namespace
} // namespace ct::test
