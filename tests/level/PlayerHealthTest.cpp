// The character's health in a level: hits with their short invulnerability,
// the health bar and its colour, the shield, healing, and death with its
// stored wallet and the reload of the level.
#include "FinishTestLevel.h"

#include "platform/core/Prefab.h"
#include "platform/ui/Gradient.h"
#include "support/TestEngine.h"

namespace ct {
namespace {

using test::FinishTestLevel;

// Plays short scenes against the character's health in a test level and checks what the hit
// points, bar, animator, sounds and store show afterwards. The usual path is Load, then Begin,
// then a direct TakeDamage, AddHealth or ActivateShield call, with Run letting game time pass
// between steps. Timing matters throughout: hits are dropped early in a level and shortly after a
// counted hit, so tests that need several hits leave a second between them. Table-driven tests on
// the level fixture rebuild it for each row, because health, layer, sounds and stored values carry
// over.
const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};

// Compares channel by channel with a small tolerance, because the gradient blends to fractions
// such as 2/3 that need not match to the last bit.
void ExpectColor(const Color& got, const Color& want) {
    EXPECT_NEAR(got.r, want.r, 1e-4f);
    EXPECT_NEAR(got.g, want.g, 1e-4f);
    EXPECT_NEAR(got.b, want.b, 1e-4f);
    EXPECT_NEAR(got.a, want.a, 1e-4f);
}

class PlayerHealthTest : public FinishTestLevel {
protected:
    // The check is a non-fatal EXPECT because a function that returns a value cannot use ASSERT; a
    // failed load is reported with its error text and the test goes on.
    Template ShieldTemplate() {
        std::string error;
        auto prefab = engine->assets().Load<Prefab>("prefabs/Shield.json", error);
        EXPECT_TRUE(prefab) << error;
        return Template(prefab);
    }
};

// ---- Start ----

TEST_F(PlayerHealthTest, StartFillsTheLevelsHealthBar) {
    Load();
    // Checked before Begin, so loading alone must already have set the static canvas reference.
    EXPECT_EQ(CanvasObject::CO, canvas);
    Begin();
    EXPECT_EQ(health->currentHealth, 3);
    EXPECT_EQ(health->Current(), 3);
    EXPECT_EQ(health->healthBar.get(), canvas->healthBar.get());
    EXPECT_EQ(health->anim.get(), anim);
    EXPECT_EQ(health->pm.get(), pm);
    EXPECT_FLOAT_EQ(bar->maxValue, 3);
    EXPECT_FLOAT_EQ(bar->value(), 3);
    ExpectColor(barFill->color, kGreen);
    EXPECT_EQ(hero->layer(), PlayerHealth::kPlayerLayer);
}

// The bar of another maximum (a boss's) shows the same fractions in the same colours.
TEST(HealthBarTest, FillColourFollowsTheShareOfHitPointsLeft) {
    auto engine = test::MakeBareEngine();
    RegisterUIComponents(engine->types());
    Scene& scene = engine->NewEmptyScene();
    GameObject& o = scene.CreateObject("Bar");
    o.AddComponent<RectTransform>();
    Slider* slider = o.AddComponent<Slider>();
    Image* fill = scene.CreateObject("Fill", &o.transform()).AddComponent<Image>();
    HealthBar* hb = o.AddComponent<HealthBar>();
    hb->slider = slider;
    hb->fill = fill;
    // Red at 0, yellow at one half, green at 1, blended in between. For 2 of 3 the share 0.667
    // lies a third of the way from yellow to green, so red falls to 2/3; for 4 of 10 the share 0.4
    // is 0.8 of the way from red to yellow, so green is 0.8.
    hb->gradient.colorKeys = {{kRed, 0}, {{1, 1, 0, 1}, 0.5f}, {kGreen, 1}};

    struct Row {
        int max, health;
        float wantValue;
        Color want;
    };
    const Row rows[] = {
        {3, 3, 3, kGreen},           {3, 2, 2, {2.f / 3, 1, 0, 1}}, {3, 1, 1, {1, 2.f / 3, 0, 1}},
        {3, 0, 0, kRed},             {10, 4, 4, {1, 0.8f, 0, 1}},   {10, 5, 5, {1, 1, 0, 1}},
        {3, 7, 3, kGreen},  // above the maximum: the slider keeps to its range
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.health << " of " << r.max);
        // Setting the maximum also refills the bar, so each row starts full and green whatever the
        // row before left behind.
        hb->SetMaxHealth(r.max);
        EXPECT_FLOAT_EQ(slider->maxValue, float(r.max));
        EXPECT_FLOAT_EQ(slider->value(), float(r.max));
        ExpectColor(fill->color, kGreen);
        hb->SetHealth(r.health);
        EXPECT_FLOAT_EQ(slider->value(), r.wantValue);
        ExpectColor(fill->color, r.want);
    }
}

// ---- Hits ----

TEST_F(PlayerHealthTest, AHitCostsHitPointsDownToZero) {
    struct Row {
        int damage;
        int wantHealth;
        Color wantFill;
        bool dies;
    };
    // All rows start from 3 hit points, so the third row kills exactly and the fourth overshoots
    // by 2.
    const Row rows[] = {
        {1, 2, {2.f / 3, 1, 0, 1}, false},
        {2, 1, {1, 2.f / 3, 0, 1}, false},
        {3, 0, kRed, true},
        {5, 0, kRed, true},  // stops at 0
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "damage " << r.damage);
        // The rows need a fresh level each, since a hit starts the invulnerability and a death
        // disables the movement. These calls come on top of the ones the test framework makes
        // around the whole test, so SetUp and TearDown must both bear being run twice in a row.
        SetUp();
        Load();
        Begin();
        health->TakeDamage(r.damage);
        EXPECT_EQ(health->currentHealth, r.wantHealth);
        EXPECT_FLOAT_EQ(bar->value(), float(r.wantHealth));
        ExpectColor(barFill->color, r.wantFill);
        EXPECT_EQ(Plays("hurt"), 1);
        EXPECT_TRUE(anim->GetBool("hit")) << "set after a killing hit too";
        EXPECT_EQ(anim->GetBool("deth"), r.dies);
        EXPECT_EQ(pm->enabled, !r.dies);
        TearDown();
    }
}

TEST_F(PlayerHealthTest, AHitKnocksUpAndLeavesTheCharacterUntouchableForAMoment) {
    Load();
    Begin();
    ASSERT_NEAR(body->velocity().y, 0, 0.5f) << "standing on the floor";
    // Sideways movement is asked for before the hit, so that the zero x expected below means the
    // hit replaces the velocity instead of adding an upward push.
    pm->horizontalMoove = 7;
    Run(0.1f);
    health->TakeDamage(1);
    EXPECT_EQ(body->velocity(), (Vector2{0, pm->jumpForce})) << "straight up at the jump speed";
    EXPECT_EQ(hero->layer(), PlayerHealth::kHurtLayer);
    EXPECT_TRUE(anim->GetBool("hit"));
    // The moment of the last counted hit, from which the wait for the next one is measured.
    EXPECT_FLOAT_EQ(health->getDamageTime, engine->time().GameTime());

    // Back among the touchable shortly before hits count again.
    Run(0.35f);
    EXPECT_EQ(hero->layer(), PlayerHealth::kHurtLayer);
    // Now 0.45 s after the hit: the layer is back to normal, although the next test shows that a
    // second hit at this same gap is still dropped. The layer change and the damage wait are two
    // separate times.
    Run(0.1f);
    EXPECT_EQ(hero->layer(), PlayerHealth::kPlayerLayer);
    EXPECT_FALSE(anim->GetBool("hit"));
}

TEST_F(PlayerHealthTest, HitsTooSoonAfterTheLastAreDropped) {
    struct Row {
        float gap;  // seconds from the first hit to the second
        int wantHealth;
    };
    // The wait ends somewhere between 0.45 s and 0.6 s; the rows stay clear of the exact limit so
    // that frame rounding cannot decide the result.
    const Row rows[] = {{0.1f, 2}, {0.3f, 2}, {0.45f, 2}, {0.6f, 1}, {2.f, 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "second hit after " << r.gap << " s");
        SetUp();
        Load();
        Begin();
        health->TakeDamage(1);
        float first = health->getDamageTime;
        Run(r.gap);
        // Forgets the first hit's sound, so the count below belongs to the second hit alone.
        device->ClearRecentPlays();
        health->TakeDamage(1);
        EXPECT_EQ(health->currentHealth, r.wantHealth);
        bool counted = r.wantHealth == 1;
        EXPECT_EQ(Plays("hurt"), counted ? 1 : 0);
        if (!counted) {
            EXPECT_FLOAT_EQ(health->getDamageTime, first) << "a dropped hit does not restart the wait";
        }
        TearDown();
    }
}

// A hit one frame after loading is dropped, and the same hit counts half a second later. Tests
// that strike right after Begin rely on Begin having run past this opening wait.
TEST_F(PlayerHealthTest, TheFirstHalfSecondOfALevelIsUntouchable) {
    Load();
    engine->Frame(kFrame);
    health->TakeDamage(1);
    EXPECT_EQ(health->currentHealth, 3);
    Run(0.5f);
    health->TakeDamage(1);
    EXPECT_EQ(health->currentHealth, 2);
}

TEST_F(PlayerHealthTest, ATrapTriggerHurtsThroughTheMovement) {
    Load();
    Begin();
    GameObject& spikes = scene->CreateObject("Spikes");
    spikes.SetTag("Traps");
    spikes.SetLayer(12);
    spikes.transform().SetPosition({3, 0.5f, 0});
    BoxCollider2D* box = spikes.AddComponent<BoxCollider2D>();
    box->isTrigger = true;
    box->size = {1, 1};
    // The box is centred at (3, 0.5) with sides of 1, so it spans x 2.5 to 3.5 and y 0 to 1, and
    // the character is put down inside it. The test never calls TakeDamage itself; the hit has to
    // come from the trigger contact during the run.
    hero->transform().SetPosition({3, 0.02f, 0});
    Run(0.1f);
    EXPECT_EQ(health->currentHealth, 2);
    EXPECT_EQ(hero->layer(), PlayerHealth::kHurtLayer);
}

// ---- Shield ----

TEST_F(PlayerHealthTest, TheShieldRidesOnTheCharacterAndStopsEveryHit) {
    Load();
    Begin();
    health->ActivateShield(ShieldTemplate());
    ASSERT_TRUE(health->shieldObj);
    GameObject* copy = health->shieldObj.get();
    EXPECT_TRUE(health->shield);
    EXPECT_EQ(copy->Parent(), hero);
    EXPECT_EQ(copy->transform().position(), hero->transform().position());

    health->TakeDamage(1);
    // A second is longer than the invulnerability, so the shield alone can account for the next
    // hit being stopped.
    Run(1.f);
    health->TakeDamage(3);
    EXPECT_EQ(health->currentHealth, 3);
    EXPECT_EQ(hero->layer(), PlayerHealth::kPlayerLayer);
    EXPECT_EQ(Plays("hurt"), 0);
    hero->transform().Translate({2, 0, 0});
    Run(0.1f);
    EXPECT_NEAR(copy->transform().position().x, hero->transform().position().x, 1e-4f) << "it moves along";

    health->DisactivateShield();
    EXPECT_FALSE(health->shield);
    Run(0.1f);
    EXPECT_FALSE(health->shieldObj) << "the copy is gone at the end of the frame";
    // Only about 0.2 s after the blocked hit of 3, well inside the usual wait, yet this one
    // counts: a hit stopped by the shield does not start the invulnerability.
    health->TakeDamage(1);
    EXPECT_EQ(health->currentHealth, 2);
}

TEST_F(PlayerHealthTest, AFatalZoneKillsThroughTheShield) {
    Load();
    Begin();
    health->ActivateShield(ShieldTemplate());
    hero->transform().SetPosition({-20, 5, 0});  // inside the pit's trigger
    Run(0.1f);
    EXPECT_EQ(health->currentHealth, 0);
    EXPECT_FLOAT_EQ(bar->value(), 0);
    ExpectColor(barFill->color, kRed);
    EXPECT_TRUE(anim->GetBool("deth"));
    EXPECT_FALSE(anim->GetBool("hit")) << "no hit: the zone does not go through TakeDamage";
    // Comparing the whole list also rules out the hurt sound.
    EXPECT_EQ(Played(), (Clips{"deth"}));
}

// ---- Healing ----

TEST_F(PlayerHealthTest, HealingAddsOnlyWithinTheMaximum) {
    struct Row {
        int hitsBefore;  // of 1 each, 1 s apart
        int add;
        int wantHealth;
    };
    // With a maximum of 3, one hit leaves 2, and adding 2 would make 4, so health stays at 2
    // instead of being topped up to 3.
    const Row rows[] = {
        {1, 1, 3}, {2, 1, 2}, {0, 1, 3},  // full: only the sound
        {2, 2, 3}, {1, 2, 2},             // a sum above the maximum adds nothing
        {2, 0, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.hitsBefore << " hits, +" << r.add);
        SetUp();
        Load();
        Begin();
        for (int i = 0; i < r.hitsBefore; ++i) {
            health->TakeDamage(1);
            // Lets the invulnerability run out, so that each hit of the loop counts.
            Run(1.f);
        }
        device->ClearRecentPlays();
        health->AddHealth(r.add);
        EXPECT_EQ(health->currentHealth, r.wantHealth);
        EXPECT_FLOAT_EQ(bar->value(), float(r.wantHealth));
        EXPECT_EQ(Played(), (Clips{"heal"})) << "the bonus sound plays always";
        TearDown();
    }
}

// ---- Death ----

TEST_F(PlayerHealthTest, DeathStoresTheWalletAndReloadsTheLevel) {
    // Written before loading so that the level starts from it: 40 stored and 3 picked up give the
    // 43 expected after death.
    store->WriteInt("dimond", 40);
    Load();
    Begin();
    gm->AddDimond(3);
    gm->AddScore(500);
    health->TakeDamage(1);
    Run(1.f);
    device->ClearRecentPlays();
    health->TakeDamage(3);

    EXPECT_EQ(health->currentHealth, 0);
    EXPECT_FALSE(capsule->enabled);
    EXPECT_FALSE(pm->enabled);
    // With its capsule off the character has nothing to stand on; a static body is not moved by
    // gravity and stays where it died.
    EXPECT_EQ(body->bodyType, RigidbodyType2D::Static);
    EXPECT_TRUE(anim->GetBool("deth"));
    EXPECT_EQ(Played(), (Clips{"hurt", "deth"}));
    EXPECT_EQ(store->ReadInt("dimond"), 43) << "the diamonds picked up here are kept";

    // The checks at 0.9 s and 1.1 s bracket the overlay's one-second delay, and the last run ends
    // at 2.1 s, just past the reload.
    Run(0.9f);
    EXPECT_FALSE(exitOverlay->activeSelf());
    Run(0.2f);
    EXPECT_TRUE(exitOverlay->activeSelf()) << "the exit overlay one second after death";
    EXPECT_EQ(engine->activeScene(), scene);
    int leftBefore = gm->timeToEnd;
    EXPECT_LT(leftBefore, 119) << "the countdown ran on meanwhile";
    Run(1.f);
    ASSERT_NE(engine->activeScene(), scene) << "reloaded two seconds after death";

    // The reload replaced the scene, so the fixture's pointers must be taken anew before anything
    // below reads them.
    Pick();
    EXPECT_EQ(scene->name(), "Level_0");
    EXPECT_EQ(scene->buildIndex(), 0);
    engine->Frame(kFrame);
    EXPECT_EQ(gm->dimondAmount, 43) << "the new level starts with them";
    EXPECT_EQ(gm->totalScore, 0);
    EXPECT_EQ(gm->timeToEnd, 119);
    EXPECT_EQ(health->currentHealth, 3);
    EXPECT_FALSE(exitOverlay->activeSelf());
}

TEST_F(PlayerHealthTest, RunningOutOfTimeCostsThreeHitPoints) {
    struct Row {
        const char* what;
        int maxHealth;
        bool shielded;
        int wantHealth;
    };
    // Running out of time costs 3 as an ordinary hit would: 4 hit points leave 1, and the shield
    // stops it, unlike the fatal zone.
    const Row rows[] = {
        {"three hit points", 3, false, 0},
        {"four hit points", 4, false, 1},
        {"shielded", 3, true, 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        SetUp();
        store->WriteInt("dimond", 12);
        Load();
        gm->timeToEnd = 3;
        // Both values are set before Begin, because health starts from the maximum and the
        // countdown starts from the remaining time.
        health->maxHealth = r.maxHealth;
        Begin();
        if (r.shielded) health->ActivateShield(ShieldTemplate());
        gm->AddDimond(1);
        Run(2.f);
        EXPECT_EQ(LogCount("Deth time"), 1);
        EXPECT_EQ(health->currentHealth, r.wantHealth);
        bool dead = r.wantHealth == 0;
        EXPECT_EQ(anim->GetBool("deth"), dead);
        // The diamond picked up reaches the store on death, 12 + 1 = 13; a survivor's store still
        // reads 12.
        EXPECT_EQ(store->ReadInt("dimond"), dead ? 13 : 12);
        // Longer than the two seconds from death to reload, so a death at any point of the
        // previous run has reloaded by now.
        Run(2.5f);
        EXPECT_EQ(engine->activeScene() != scene, dead) << "only a death reloads";
        TearDown();
    }
}

} // namespace
} // namespace ct
