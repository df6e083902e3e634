// Boss fights on the arena fixture (tests/fixtures/enemies/scenes/BossArena.json):
// the start on entry, the shield's windows, stomps, the arena's pieces and enemy
// groups, the boss's death, the energy crystal and the end gate; and the turning
// rule of BossEnemy_2 on the flat test terrain.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "EnemyLevel.h"
#include "enemies/BossEnemy_1.h"
#include "enemies/BossEnemy_2.h"
#include "enemies/BossHP.h"
#include "enemies/EndGate.h"
#include "enemies/EnergyCrystal.h"
#include "enemies/LevelPeaceMoove.h"
#include "level/GameManager.h"
#include "level/HealthBar.h"
#include "level/PlayerHealth.h"
#include "player/PlayerMoovement.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/FollowCamera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "presentation/ShakeEffect.h"

namespace ct::test {
namespace {

// Plays boss fights in fixed steps and reads the state back after chosen times. In the arena a
// test enters the trigger zone, waits for the shield to open, then lands on the boss or calls
// TakeDamage, and looks at the pieces, groups, music and crystal that follow. Two pieces of state
// run through it all: the boss's tag, "Traps" while shielded and "Enemy" while open, and
// levelPeaceNumber, which goes up by one with each piece asked for. The BossEnemy_2 tests spawn
// that boss from its prefab on plain terrain and set its fields directly.
constexpr float kFloor = 5;
const char* const kShieldOn = "audio/sfx/shieldon.wav";
const char* const kShieldOff = "audio/sfx/shieldoff.wav";

class BossArena : public EnemyLevel {
protected:
    void SetUp() override {
        // The base set-up comes first, then the level, then the lookups, since the pointers refer
        // to objects of the loaded scene. A fatal failure in here keeps the test body from
        // running. The pointers are raw: once an object has been removed, a test has to look it up
        // by name again.
        EnemyLevel::SetUp();
        Load("BossArena");
        boss = scene().Find("Boss");
        ASSERT_NE(boss, nullptr);
        move = boss->GetComponent<BossEnemy_1>();
        hp = boss->GetComponent<BossHP>();
        lpm = scene().Find("ArenaPieces")->GetComponent<LevelPeaceMoove>();
        crystal = scene().Find("EnergyCrystal");
        ASSERT_TRUE(move && hp && lpm && crystal);
    }

    /// Into the fight zone, one step for the trigger, then out of the boss's
    /// way (left of the arena's gate).
    void EnterFight() {
        // One step is enough for the trigger to see the character. No step follows the move away,
        // so the caller finds the state just as the start of the fight left it.
        PutPlayer({26, kFloor, 0});
        Steps(1);
        PutPlayer({8, kFloor, 0});
    }
    /// Drops the character onto the boss's head from just above it.
    void StompFromAbove() {
        const Vector3 b = boss->transform().position();
        PutPlayer({b.x, b.y + 3.3f, 0});
        player().GetComponent<Rigidbody2D>()->SetVelocity({0, -6});
        // Until it lands (the boss's hit points change, or the character is hurt).
        const int hitPoints = hp->CurrentHitPoint();
        PlayerHealth* health = player().GetComponent<PlayerHealth>();
        const int healthBefore = health->currentHealth;
        // Both outcomes end the wait, because the same drop serves an open boss, which loses a hit
        // point, and a shielded one, which hurts the character. At most 15 steps, 0.3 s, are
        // given; if neither value changes, it is the caller's checks that fail.
        for (int i = 0; i < 15 && hp->CurrentHitPoint() == hitPoints && health->currentHealth == healthBefore; ++i)
            Steps(1);
        Steps(1);
    }
    /// Seconds until the next shield-off window (the boss is tagged "Enemy").
    void UntilOpen() {
        // Returns at once if the boss is open already. The limit of 1000 steps is 20 s, twice the
        // time the shield stays on.
        for (int i = 0; i < 1000 && !boss->CompareTag("Enemy"); ++i) Steps(1);
        // A failed ASSERT leaves just this helper; the calling test records the failure and runs
        // on.
        ASSERT_TRUE(boss->CompareTag("Enemy"));
    }
    Vector3 At(const char* name) const { return scene().Find(name)->transform().position(); }
    // Reads the object's own flag, and finds hidden objects too: the groups are looked up while
    // they are still off.
    bool Shown(const char* name) const { return scene().Find(name)->activeSelf(); }
    std::string Music() const {
        // The clip that is set, whether or not it is sounding; playing is a separate check on the
        // source.
        auto clip = gm().musicSource->clip;
        return clip ? clip->path() : std::string();
    }

    GameObject* boss = nullptr;
    BossEnemy_1* move = nullptr;
    BossHP* hp = nullptr;
    LevelPeaceMoove* lpm = nullptr;
    GameObject* crystal = nullptr;
};

TEST_F(BossArena, TheFightStartsOnceWhenTheCharacterComesNear) {
    Seconds(1);
    EXPECT_EQ(boss->transform().position().x, 33) << "it stands until the fight";
    EXPECT_FALSE(move->bossStart);
    EXPECT_EQ(Music(), "audio/music/level2.ogg");
    HealthBar* bar = hp->healthBar.get();
    ASSERT_NE(bar, nullptr);
    // The bar's full length equals the boss's three hit points, so its value can be read as points
    // left.
    EXPECT_FLOAT_EQ(bar->slider->maxValue, 3);

    EnterFight();
    EXPECT_TRUE(move->bossStart);
    EXPECT_EQ(Music(), "audio/music/boss.ogg");
    EXPECT_TRUE(gm().musicSource->isPlaying());
    EXPECT_TRUE(boss->CompareTag("Traps"));
    EXPECT_TRUE(boss->GetComponent<Animator>()->GetBool("shieldOn"));
    EXPECT_EQ(Plays(kShieldOn), 1);
    // The start has already asked for piece 0, so the counter now stands at the piece the next hit
    // will move.
    EXPECT_EQ(hp->levelPeaceNumber, 1);
    EXPECT_TRUE(bar->gameObject().activeInHierarchy());
    EXPECT_FLOAT_EQ(bar->slider->value(), 3);
    EXPECT_TRUE(scene().Find("Main Camera")->GetComponent<ShakeEffect>()->enabled) << "the camera shakes";

    // Out of the zone and back in: nothing happens again.
    PutPlayer({5, kFloor, 0});
    Steps(5);
    EnterFight();
    EXPECT_EQ(hp->levelPeaceNumber, 1);
    EXPECT_EQ(Plays(kShieldOn), 1);
    Steps(5);
    EXPECT_NE(boss->transform().position().x, 33) << "it runs";
}

TEST_F(BossArena, PieceZeroRisesAfterTheShakeAndArrivesExactlyAtItsTarget) {
    const Vector3 start = At("GateLeft");
    EnterFight();
    // 0.9 s and then 1.2 s after the start lie either side of the end of the shake: no movement at
    // the first, some at the second.
    Seconds(0.9f);
    EXPECT_EQ(At("GateLeft"), start) << "still shaking";
    Seconds(0.3f);
    EXPECT_GT(At("GateLeft").y, start.y);
    Seconds(4);
    // Compared exactly on purpose: a piece has to end on its target, not within a step of it.
    EXPECT_EQ(At("GateLeft"), (Vector3{14, kFloor, 0}));
    EXPECT_EQ(At("LedgeA"), (Vector3{24, 26, 0})) << "only piece 0 moved";
    EXPECT_FALSE(Shown("Group1"));
}

TEST_F(BossArena, TheShieldIsOnForTenSecondsAndOffForThree) {
    EnterFight();
    const float start = Now();
    UntilOpen();
    // The tolerance is one and a half steps of 0.02 s, as the change can only be seen at the end
    // of a step.
    EXPECT_NEAR(Now() - start, 10, 0.03f);
    EXPECT_FALSE(boss->GetComponent<Animator>()->GetBool("shieldOn"));
    EXPECT_EQ(Plays(kShieldOff), 1);
    // 2.9 s and then 3.1 s bracket the end of the 3 s window.
    Seconds(2.9f);
    EXPECT_TRUE(boss->CompareTag("Enemy"));
    Seconds(0.2f);
    EXPECT_TRUE(boss->CompareTag("Traps")) << "no stomp: back after 3 s";
    EXPECT_EQ(hp->CurrentHitPoint(), 3);
}

TEST_F(BossArena, AStompOnTheShieldDoesNothingAndHurtsTheCharacter) {
    EnterFight();
    // Half way through the 10 s of shield, so neither of its ends is near the landing.
    Seconds(5);
    StompFromAbove();
    EXPECT_EQ(hp->CurrentHitPoint(), 3);
    EXPECT_EQ(hp->levelPeaceNumber, 1);
    EXPECT_EQ(player().GetComponent<PlayerHealth>()->currentHealth, 2) << "its trigger is a trap while shielded";
}

TEST_F(BossArena, AStompInTheOpenWindowTakesAPointAndMovesExactlyTheNextPiece) {
    EnterFight();
    UntilOpen();  // the boss is at x = 23, clear of the perches
    StompFromAbove();
    EXPECT_EQ(hp->CurrentHitPoint(), 2) << "one hit, with the stomp box and the body both touching";
    EXPECT_EQ(hp->levelPeaceNumber, 2);
    EXPECT_FLOAT_EQ(hp->healthBar->slider->value(), 2);
    EXPECT_TRUE(Shown("Group1")) << "piece 1's group shows at once";
    EXPECT_FALSE(Shown("Group2"));
    // Only the last step of StompFromAbove has passed since the hit, so the 0.1 s before the
    // shield returns is not up yet.
    EXPECT_TRUE(boss->CompareTag("Enemy"));
    Seconds(0.12f);
    EXPECT_TRUE(boss->CompareTag("Traps")) << "the shield is back 0.1 s after the hit";
    // Taken up to a few steps after the shield really came back, which is why the check at the end
    // allows 0.1 s.
    const float shieldBack = Now();

    const Vector3 ledgeA = At("LedgeA");
    Seconds(0.8f);
    EXPECT_EQ(At("LedgeA"), ledgeA) << "the shake first";
    Seconds(4);
    EXPECT_EQ(At("LedgeA"), (Vector3{24, 11, 0}));
    // Piece 1 is made of two ledges, and a single hit moves both.
    EXPECT_EQ(At("LedgeB"), (Vector3{39, 11, 0}));
    EXPECT_EQ(At("LedgeC"), (Vector3{31, 27, 0})) << "piece 2 waits for the next hit";

    // The shield's clock started again: 10 s on.
    UntilOpen();
    EXPECT_NEAR(Now() - shieldBack, 10, 0.1f);
}

TEST_F(BossArena, ALandingOnTheBossCountsOnceWhereverItComesDown) {
    EnterFight();
    UntilOpen();
    boss->GetComponent<BossEnemy_1>()->enabled = false;  // hold it still
    // Disabling the script only stops it from setting the speed; the body would keep the velocity
    // it already has, so that is cleared as well.
    boss->GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
    for (float dx : {0.f, 0.8f, -1.2f}) {
        SCOPED_TRACE(dx);
        const int before = hp->CurrentHitPoint();
        // A window of 100 s cannot run out during a drop. It has to be opened again each round,
        // since the shield returns 0.1 s after a hit.
        hp->delayBetweenOnShield = 100;
        hp->DesactivateShield();
        const Vector3 b = boss->transform().position();
        PutPlayer({b.x + dx, b.y + 3.4f, 0});
        player().GetComponent<Rigidbody2D>()->SetVelocity({0, -8});
        Seconds(0.3f);
        // The three rounds take the points from 3 to 0, so the last landing kills. The boss object
        // stays for 2 s after that, longer than the 0.6 s left of the loop, and the pointers hold
        // to its end.
        EXPECT_EQ(hp->CurrentHitPoint(), before - 1) << "the stomp box and the body land together: one hit";
        // Takes the character away before its bounce can bring it down on the boss a second time.
        PutPlayer({8, kFloor, 0});
        Seconds(0.3f);
    }
}

TEST_F(BossArena, TwoQuickHitsMoveTwoPiecesAndTheSecondCancelsTheFirst) {
    EnterFight();
    UntilOpen();
    const Vector3 ledgeA = At("LedgeA");
    hp->TakeDamage(1);
    Seconds(0.05f);
    ASSERT_TRUE(boss->CompareTag("Enemy")) << "still open 0.05 s later";
    // The first hit's shield is due after 0.1 s, so this one still lands in the open window, and
    // also within the shake that the first hit started.
    hp->TakeDamage(1);
    EXPECT_EQ(hp->CurrentHitPoint(), 1);
    // One for the start of the fight and one for each of the two hits.
    EXPECT_EQ(hp->levelPeaceNumber, 3);
    Seconds(5);
    EXPECT_EQ(At("LedgeC"), (Vector3{31, 13, 0}));
    EXPECT_EQ(At("LedgeA"), ledgeA) << "piece 1's shake was cut short; it never moved";
    // A group is shown at the moment of the hit, before the shake, so cutting the shake short does
    // not take it back.
    EXPECT_TRUE(Shown("Group1"));
}

TEST_F(BossArena, TheKillLeavesTheCrystalWhereTheBossDiedAndBringsTheMusicBack) {
    EnterFight();
    UntilOpen();
    hp->TakeDamage(1);
    Steps(1);
    hp->TakeDamage(1);
    Steps(1);
    // Read after the two hits that the boss survives, so the 100 points can only come from the
    // kill.
    const int score = gm().totalScore;
    const Vector3 died = boss->transform().position();
    hp->TakeDamage(1);
    // No step runs between the kill and the wait below: the checks up to there see what TakeDamage
    // does within the call itself.
    EXPECT_EQ(gm().totalScore, score + 100);
    EXPECT_TRUE(crystal->activeSelf());
    EXPECT_EQ(crystal->transform().position(), died);
    EXPECT_FALSE(move->enabled);
    EXPECT_EQ(move->speed, 0);
    EXPECT_TRUE(boss->GetComponent<Animator>()->GetBool("deth"));
    EXPECT_FALSE(hp->healthBar->gameObject().activeSelf());
    EXPECT_FALSE(boss->GetComponent<CircleCollider2D>()->enabled);
    Rigidbody2D* body = boss->GetComponent<Rigidbody2D>();
    // With its circle off the body no longer rests on the floor by it, so its height is frozen for
    // the 2 s it remains.
    EXPECT_TRUE(body->freezePositionY);
    EXPECT_FALSE(body->freezePositionX);
    EXPECT_EQ(Music(), "audio/music/level2.ogg");
    EXPECT_EQ(hp->levelPeaceNumber, 3) << "the kill moves no piece";
    Seconds(1.9f);
    EXPECT_NEAR(boss->transform().position().y, died.y, 0.05f) << "held at its height";
    EXPECT_NE(scene().Find("Boss"), nullptr);
    Seconds(0.2f);
    // Looked up by name, because `boss` no longer points to a live object here.
    EXPECT_EQ(scene().Find("Boss"), nullptr);
    EXPECT_GE(Count("Diamond"), 1) << "the boss drops a diamond";
}

TEST_F(BossArena, TheCrystalHomesInAfterThreeSecondsAndItsPickUpFlashesAndMovesOneMorePiece) {
    EnterFight();
    UntilOpen();
    // The third hit kills the boss and brings out the crystal; its 3 s of waiting count from
    // there.
    for (int i = 0; i < 3; ++i) {
        hp->TakeDamage(1);
        Steps(1);
    }
    EnergyCrystal* ec = crystal->GetComponent<EnergyCrystal>();
    PutPlayer({5, kFloor, 0});
    Steps(1);
    const Vector3 shownAt = crystal->transform().position();
    Seconds(2.9f);
    EXPECT_EQ(crystal->transform().position(), shownAt) << "waits 3 s";
    EXPECT_FALSE(ec->activate);
    Seconds(0.2f);
    EXPECT_TRUE(ec->activate);

    // 3 units a step; picked up on the way in.
    const Vector3 gateRight = At("GateRight");
    // A taken crystal turns transparent first and is removed later, so the alpha tells when it was
    // picked up. 20 steps of 3 units reach 60 units, far more than the way from the boss to the
    // character at x = 5.
    for (int i = 0; i < 20 && crystal->GetComponent<SpriteRenderer>()->color.a > 0; ++i) Steps(1);
    EXPECT_EQ(crystal->GetComponent<SpriteRenderer>()->color.a, 0.f) << "taken";
    EXPECT_FALSE(ec->bc2d->enabled);
    EXPECT_EQ(scene().Find("Boss"), nullptr) << "the boss went 2 s after its death, before the crystal homed";
    EXPECT_TRUE(Shown("Group3"));
    EXPECT_EQ(Plays("audio/sfx/energycrystal.wav"), 1);
    GameObject* flash = ec->uiEffect.get();
    ASSERT_NE(flash, nullptr);
    EXPECT_TRUE(flash->activeSelf());
    Seconds(0.2f);
    EXPECT_GT(ec->CG->alpha, 0.1f);
    Seconds(5);
    EXPECT_EQ(scene().Find("EnergyCrystal"), nullptr) << "gone when the flash has faded";
    // The counter stood at 3 after the start and two survived hits, and the kill added nothing, so
    // the pick-up moves piece 3.
    EXPECT_EQ(At("GateRight"), (Vector3{50, kFloor - 8, 0})) << "piece 3: the way out opens";
    EXPECT_NE(gateRight, At("GateRight"));
}

TEST_F(BossArena, TheCrystalCanBeTakenBeforeItHomesButOnlyOnce) {
    // The crystal is shown by hand without any fight, so the counter is still 0 and the pick-up
    // asks for piece 0.
    crystal->transform().SetPosition({8, kFloor + 0.8f, 0});
    crystal->SetActive(true);
    Steps(1);
    PutPlayer({8, kFloor, 0});
    Steps(2);
    EXPECT_EQ(hp->levelPeaceNumber, 1) << "piece 0 moved";
    // Leaves and comes back, so that a second contact with the crystal's place has a chance to
    // count; it must not.
    PutPlayer({5, kFloor, 0});
    Steps(2);
    PutPlayer({8, kFloor, 0});
    Steps(2);
    EXPECT_EQ(hp->levelPeaceNumber, 1);
}

TEST_F(BossArena, TheEndGateMovesPieceZeroOfItsMoverAndShowsItsGroup) {
    LevelPeaceMoove* exit = scene().Find("ExitPieces")->GetComponent<LevelPeaceMoove>();
    EndGate* gate = scene().Find("EndGate")->GetComponent<EndGate>();
    ASSERT_EQ(gate->LPM.get(), exit);
    EXPECT_FALSE(Shown("ExitGroup"));
    // Walk into it from the left.
    PutPlayer({55.5f, kFloor, 0});
    player().GetComponent<PlayerMoovement>()->horizontalMoove = 7;
    Steps(30);
    // The walking input stays set until it is cleared, so without this the character would go on
    // through the opened gate.
    player().GetComponent<PlayerMoovement>()->horizontalMoove = 0;
    EXPECT_TRUE(gate->anim->GetBool("activate"));
    EXPECT_TRUE(Shown("ExitGroup"));
    Seconds(5);
    EXPECT_EQ(At("ExitWall"), (Vector3{61, kFloor - 6, 0}));
    // The gate drives its own mover directly and does not go through BossHP, so the boss's counter
    // stays where it was.
    EXPECT_EQ(hp->levelPeaceNumber, 0) << "the boss's own pieces are not touched";
    EXPECT_FALSE(scene().Find("EndGate")->GetComponent<BoxCollider2D>()->enabled) << "open";
}

// ---- The piece mover alone ----

TEST_F(BossArena, AMoveHas101TicksAndFarObjectsStopShort) {
    LevelPeaceMoove* exit = scene().Find("ExitPieces")->GetComponent<LevelPeaceMoove>();
    GameObject* wall = scene().Find("ExitWall");
    // 60 units to go, but 101 ticks of 0.5 units make only 50.5, so the wall stops at -60 + 50.5 =
    // -9.5.
    wall->transform().SetPosition({61, -60, 0});
    exit->levelPeaceInfo[0].targetPos[0] = {61, 0};
    exit->waitAfterShake = 0;
    exit->MoovePeace(0);
    Seconds(8);
    EXPECT_NEAR(wall->transform().position().y, -60 + 50.5f, 1e-3f);
}

TEST_F(BossArena, ANewMoveRestartsFromWhereThePieceGotTo) {
    LevelPeaceMoove* exit = scene().Find("ExitPieces")->GetComponent<LevelPeaceMoove>();
    exit->MoovePeace(0);
    Seconds(0.7f);
    const float partWay = At("ExitWall").y;
    EXPECT_LT(partWay, kFloor);
    // Called in the middle of a move: this ends the running move and begins again with the shake,
    // from the height reached so far.
    exit->MoovePeace(0);
    Seconds(0.4f);
    EXPECT_EQ(At("ExitWall").y, partWay) << "shaking again, the wall holds";
    Seconds(4);
    // The target is a place and not a distance, so the second run ends where the first would have.
    EXPECT_EQ(At("ExitWall"), (Vector3{61, kFloor - 6, 0}));
}

TEST_F(BossArena, AMissingPieceOrEmptyGroupMovesAndShowsNothing) {
    hp->ChangeLevelPeace(7);
    hp->ChangeLevelPeace(0);  // its group slot is empty
    Seconds(5);
    // Both calls count, even the one whose number has no piece.
    EXPECT_EQ(hp->levelPeaceNumber, 2);
    EXPECT_EQ(At("GateLeft"), (Vector3{14, kFloor, 0}));
    for (const char* group : {"Group1", "Group2", "Group3"}) EXPECT_FALSE(Shown(group)) << group;
}

TEST_F(BossArena, EndLevelChangeMovesTheNextPieceLikeAHit) {
    EnterFight();
    hp->EndLevelChange();
    // From 1, set by the start, to 2: the same step of the counter as a hit makes, with the hit
    // points left alone.
    EXPECT_EQ(hp->levelPeaceNumber, 2);
    EXPECT_TRUE(Shown("Group1"));
    EXPECT_EQ(hp->CurrentHitPoint(), 3) << "no hit point taken";
    Seconds(5);
    EXPECT_EQ(At("LedgeA"), (Vector3{24, 11, 0}));
}

// ---- Speed-up, turning and the bar ----

struct SpeedCase {
    float speed, expected;
};
class BossSpeedUp : public BossArena, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(BossSpeedUp, GoesFasterTheWayItRuns) {
    move->speed = GetParam().speed;
    hp->SpeedUp();
    EXPECT_FLOAT_EQ(move->speed, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Speeds, BossSpeedUp,
                         ::testing::Values(SpeedCase{-10, -10.5f}, SpeedCase{10, 10.5f}, SpeedCase{0, 0.5f}));

TEST_F(BossArena, SpeedUpThenATurnKeepsTheNewSpeedAndTheBarNeverMirrors) {
    move->speed = -10;
    hp->SpeedUp();
    move->Flip();
    EXPECT_FLOAT_EQ(move->speed, 10.5f);
    EXPECT_TRUE(boss->transform().IsMirrored());
    // Looked at after one turn and again after two, as the bar has to read the same way round
    // whichever way the boss faces.
    EXPECT_FALSE(move->barToFlip->IsMirrored());
    move->Flip();
    EXPECT_FALSE(boss->transform().IsMirrored());
    EXPECT_FALSE(move->barToFlip->IsMirrored());
}

TEST_F(BossArena, ThePatrolTurnsAtTheArenaWalls) {
    EnterFight();
    int turns = 0;
    bool facing = move->isRight;
    for (int i = 0; i < 1000; ++i) {
        Steps(1);
        const float x = boss->transform().position().x;
        ASSERT_GT(x, 16 + 1.4f) << "step " << i;
        ASSERT_LT(x, 50 - 1.4f) << "step " << i;
        // Adds one whenever the facing differs from that of the step before. The character waits
        // at x = 8 meanwhile, outside the stretch being patrolled.
        turns += move->isRight != facing;
        facing = move->isRight;
    }
    EXPECT_EQ(turns, 3) << "right, left and right again in 20 s";
}

// BossEnemy_2 on the flat terrain: the height test and the dead band.
struct TurnCase {
    const char* what;
    float dx, dy;
    // True gives the boss one Flip before the fight. Unflipped it faces right, so the case at dx =
    // 6 that sets this is the one where it has to turn.
    bool startRight;
    bool turned;
    bool patrols;
};

class Boss2Turning : public EnemyLevel, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(Boss2Turning, TurnsTowardTheCharacterOnlyAtAboutTheSameHeight) {
    const TurnCase& c = GetParam();
    Load();
    // Both float at fixed heights, so the difference is exactly dy.
    GameObject& b = SpawnPrefab("prefabs/enemies/Boss2.json", {0, 0.5f, 0});
    b.GetComponent<Rigidbody2D>()->gravityScale = 0;
    auto* boss = b.GetComponent<BossEnemy_2>();
    // The height limit is exclusive: a difference of 1.5 lets the boss turn, one of exactly 2.0
    // does not.
    boss->distanceChangeReaction = 2;
    // The boss has found the character by the end of this step, which the next check confirms.
    Steps(1);
    ASSERT_EQ(boss->player.get(), &player());
    if (c.startRight) boss->Flip();
    boss->bossStart = true;
    player().GetComponent<Rigidbody2D>()->gravityScale = 0;
    PutPlayer({c.dx, 0.5f + c.dy, 0});
    // Read after the optional Flip, so the comparison below sees just the turn made in the one
    // step of the fight.
    const bool wasRight = boss->isRight;
    const float speed = boss->speed;
    Steps(1);
    EXPECT_EQ(boss->isRight != wasRight, c.turned);
    EXPECT_EQ(boss->speed, c.turned ? -speed : speed);
    // In the dead band the character stands inside the boss and the two bodies
    // push apart a little in that step.
    const float push = std::fabs(c.dx) < 1 ? 0.05f : 1e-4f;
    EXPECT_NEAR(b.GetComponent<Rigidbody2D>()->velocity().x, boss->speed, push) << "runs at its speed either way";
    (void)c.patrols;
}

INSTANTIATE_TEST_SUITE_P(Cases, Boss2Turning, ::testing::Values(
    TurnCase{"LeftAndLower", -6, 1.5f, false, true, false},
    TurnCase{"LeftButTwoHigher", -6, 2.0f, false, false, true},
    TurnCase{"RightFacingLeft", 6, 0, true, true, false},
    TurnCase{"RightFacingRight", 6, 0, false, false, false},
    TurnCase{"DeadBand", -0.05f, 0, false, false, false}),
    [](const auto& info) { return std::string(info.param.what); });

// One landing is one hit, on the crab running at the character too: coming down
// on its leading shoulder, its circle keeps meeting the bouncing feet for a few
// steps, and each meeting used to take a hit point (three in three steps).
struct LandingCase {
    const char* what;
    float speed, fall, dx;  // the crab's speed, the character's fall speed, where it comes down
};

class Boss2Landing : public EnemyLevel, public ::testing::WithParamInterface<LandingCase> {
protected:
    /// The crab on the floor at x = 4, open to stomps, running at the character at -4.
    void SetUpCrab(float speed) {
        Load();
        crab = &SpawnPrefab("prefabs/enemies/Boss2.json", {4, 0, 0});
        hp = crab->GetComponent<BossHP>();
        hp->delayBetweenOnShield = 100;
        Steps(2);
        hp->DesactivateShield();
        auto* move = crab->GetComponent<BossEnemy_2>();
        // Given as a positive number; the crab then turns to the character on its left, which
        // makes the speed negative. That is why its leading shoulder lies at a negative dx.
        move->speed = speed;
        move->bossStart = true;
        PutPlayer({-4, 0, 0});
        // Time to turn and get up to speed. Even at 8 units a second, 20 steps cover only 3.2
        // units, so the crab is still well short of the character at -4.
        Steps(20);
    }
    /// Drops the character from just over the crab's top, `dx` from its middle.
    void DropOn(float dx, float fall) {
        const Vector3 c = crab->transform().position();
        PutPlayer({c.x + dx, c.y + 3.2f, 0});
        // `fall` is a positive speed downwards, hence the sign.
        player().GetComponent<Rigidbody2D>()->SetVelocity({0, -fall});
    }
    GameObject* crab = nullptr;
    BossHP* hp = nullptr;
};

TEST_P(Boss2Landing, ALandingOnTheRunningCrabIsOneHit) {
    const LandingCase& c = GetParam();
    SetUpCrab(c.speed);
    DropOn(c.dx, c.fall);
    Seconds(0.6f);
    EXPECT_EQ(hp->CurrentHitPoint(), 2);
    // The fight was started through bossStart and not through the trigger, so no piece was asked
    // for at the start and the count begins at 0.
    EXPECT_EQ(hp->levelPeaceNumber, 1) << "one arena piece, not one per step of the landing";
}

INSTANTIATE_TEST_SUITE_P(Cases, Boss2Landing, ::testing::Values(
    LandingCase{"OnTop", 5, 6, 0},
    LandingCase{"LeadingShoulderSlow", 5, 2, -2.8f},
    LandingCase{"LeadingShoulder", 5, 6, -2.7f},
    LandingCase{"LeadingShoulderHard", 5, 12, -2.4f},
    LandingCase{"FasterCrab", 6.5f, 12, -2.6f},
    LandingCase{"FastestCrab", 8, 12, -2.5f}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(Boss2Landing, TwoRealStompsInARowAreTwoHits) {
    SetUpCrab(5);
    crab->GetComponent<BossEnemy_2>()->enabled = false;  // it stands, so the bounce comes down on it again
    crab->GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
    // The shield returns 0.1 s after the first hit and now stays for only 0.2 s, so the boss is
    // open again about 0.3 s after that hit.
    hp->delayBetweenOffShield = 0.2f;  // open again well before the character comes back down
    DropOn(0, 6);
    std::vector<float> hits;
    for (int i = 0; i < 75 && hits.size() < 2; ++i) {
        const int before = hp->CurrentHitPoint();
        Steps(1);
        if (hp->CurrentHitPoint() < before) hits.push_back(Now());
    }
    // Has to be fatal: the next line reads both entries.
    ASSERT_EQ(hits.size(), 2u) << "down from the bounce onto its head: the second landing counts";
    EXPECT_GT(hits[1] - hits[0], 0.3f) << "one hit a landing: the second after the bounce came down";
    EXPECT_EQ(hp->CurrentHitPoint(), 1);
    EXPECT_EQ(hp->levelPeaceNumber, 2);
}

TEST_F(EnemyLevel, Boss2KeepsItsLastVelocityOnceTheCharacterIsDead) {
    Load();
    GameObject& b = SpawnPrefab("prefabs/enemies/Boss2.json", {0, 0, 0});
    auto* boss = b.GetComponent<BossEnemy_2>();
    boss->distanceChangeReaction = 2;
    boss->bossStart = true;
    PutPlayer({-8, 0, 0});
    Steps(5);
    Rigidbody2D* body = b.GetComponent<Rigidbody2D>();
    ASSERT_LT(body->velocity().x, 0) << "runs at the character";
    const float vx = body->velocity().x;
    // Written straight into the field, so the boss's own look at the health is tested without a
    // death sequence.
    player().GetComponent<PlayerHealth>()->currentHealth = 0;
    PutPlayer({8, 0, 0});  // on the other side now: a live boss would turn
    Steps(5);
    // For this boss the flag is true while it runs left: the velocity was checked to be below
    // zero, with the character at -8.
    EXPECT_TRUE(boss->isRight) << "still turned toward where the character was";
    EXPECT_NEAR(body->velocity().x, vx, 1e-3f);
}

} // namespace
} // namespace ct::test
