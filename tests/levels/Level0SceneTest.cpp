// Level_0 as it loads: what its objects are wired to and what its layout promises.
#include <gtest/gtest.h>

#include <set>

#include "GameRun.h"
#include "level/ButtonFunction.h"
#include "level/CanvasObject.h"
#include "level/Finish.h"
#include "level/GameManager.h"
#include "level/HealthBar.h"
#include "level/MiniLocalization.h"
#include "level/PlayerHealth.h"
#include "pickups/AncientCrystal.h"
#include "pickups/AncientGate.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/FollowCamera.h"
#include "platform/render/Tilemap.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/MobileInput.h"
#include "player/PlayerMoovement.h"
#include "player/Stomper.h"
#include "presentation/ChangeAlphaDimond.h"

namespace ct::test {
namespace {

// Loads the real Level_0 and checks both its wiring and the promises of its map. The fixture
// starts a game for each test, lets two frames pass and takes the level manager from its static
// pointer; the tests then reach the character, touch input and sounds through that manager, and
// the finish, gate and terrain through the scene. Some tests only read the loaded state, while
// others drive the character through walls and falls frame by frame.
class Level0Scene : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here or below keeps the test body from running, so the tests can use gm
        // without checking it.
        ASSERT_TRUE(game.Start());
        game.Run("frames 2");  // creation and start hooks have run
        gm = GameManager::GM;
        ASSERT_NE(gm, nullptr);
    }
    GameRun game{"en", "Level_0"};
    // Belongs to the loaded scene: a test that loads the level again must fetch it again.
    GameManager* gm = nullptr;
};

TEST_F(Level0Scene, TheLevelManagerIsWiredToItsCanvasAndSounds)
{
    EXPECT_EQ(gm->startTime, 120);  // the budget, character 0 bringing nothing
    EXPECT_TRUE(gm->transitionOff);
    EXPECT_TRUE(gm->spawnPosition);
    EXPECT_TRUE(gm->scoreText);
    EXPECT_TRUE(gm->timeText);
    EXPECT_TRUE(gm->dimondText);
    EXPECT_TRUE(gm->cad);
    EXPECT_TRUE(gm->mobileInput);
    EXPECT_TRUE(gm->musicSource);
    EXPECT_TRUE(gm->fruitSoundSource);
    EXPECT_TRUE(gm->soundsSource);
    EXPECT_TRUE(gm->ML);
    for (auto& image : gm->crystalsImage) EXPECT_TRUE(image);
    for (auto* clip : {&gm->dimondSound, &gm->fruitSound, &gm->crystalSound, &gm->bonusSound, &gm->mainClip})
        EXPECT_TRUE(*clip);
    EXPECT_EQ(gm->musicSource->clip, gm->mainClip);
    EXPECT_TRUE(gm->musicSource->loop);
    for (const Template& t : gm->spawnPlayer) EXPECT_TRUE(t);

    ASSERT_NE(CanvasObject::CO, nullptr);
    EXPECT_TRUE(CanvasObject::CO->healthBar);
    EXPECT_TRUE(CanvasObject::CO->transitionON);
    EXPECT_FALSE(CanvasObject::CO->transitionON->activeSelf());
    // The touch panel is shown by the level manager and has its character.
    EXPECT_TRUE(gm->mobileInput->activeInHierarchy());
    MobileInput* input = gm->mobileInput->GetComponent<MobileInput>();
    ASSERT_NE(input, nullptr);
    // Both must hold the very same movement component, or the touch buttons would steer something
    // other than the character in play.
    EXPECT_EQ(input->pm.get(), gm->pm.get());
    for (auto& b : input->buttons) EXPECT_TRUE(b);
}

TEST_F(Level0Scene, TheCharacterStandsAtTheSpawnPointAndTheCameraFollowsIt)
{
    ASSERT_NE(gm->activePlayer, nullptr);
    Vector3 at = gm->activePlayer->transform().position();
    Vector3 spawn = gm->spawnPosition->position();
    // The height has ten times the slack of x, as the character has already had two frames to come
    // to rest on the ground.
    EXPECT_NEAR(at.x, spawn.x, 0.01f);
    EXPECT_NEAR(at.y, spawn.y, 0.1f);
    EXPECT_TRUE(gm->pm->isGround);
    ASSERT_NE(gm->pm->groundCheck.get(), nullptr);
    EXPECT_NE(gm->activePlayer->GetComponentInChildren<Stomper>(), nullptr);

    FollowCamera* camera = game.scene().FindComponent<FollowCamera>();
    ASSERT_NE(camera, nullptr);
    // Compares addresses: the camera must follow the spawned character itself, not merely
    // something at the same place.
    EXPECT_EQ(camera->target.get(), &gm->activePlayer->transform());
    EXPECT_TRUE(camera->useBounds);
}

TEST_F(Level0Scene, EveryCharacterTemplateBringsItsExtraTime)
{
    // Seconds by character id, the same index that picks the template in spawnPlayer.
    const int extra[] = {0, 0, 15, 30};
    for (int id = 0; id < 4; ++id) {
        // The copy is placed far below the map and destroyed in the same pass with no frame run in
        // between, so it never takes part in the level.
        GameObject* copy = game.scene().Spawn(gm->spawnPlayer[size_t(id)], {0, -50, 0});
        ASSERT_NE(copy, nullptr) << id;
        PlayerMoovement* pm = copy->GetComponent<PlayerMoovement>();
        ASSERT_NE(pm, nullptr) << id;
        EXPECT_EQ(pm->addTime, extra[id]) << id;
        EXPECT_EQ(copy->tag(), "Player") << id;
        EXPECT_NE(copy->GetComponent<Animator>(), nullptr) << id;
        game.scene().Destroy(copy);
    }
}

TEST_F(Level0Scene, ThreeCrystalsOneGateAndAFinishThatOpensLevel1)
{
    std::vector<AncientCrystal*> crystals = game.scene().FindComponents<AncientCrystal>();
    EXPECT_EQ(crystals.size(), 3u);
    for (AncientCrystal* c : crystals) EXPECT_TRUE(c->stoneAnim);
    std::vector<AncientGate*> gates = game.scene().FindComponents<AncientGate>();
    ASSERT_EQ(gates.size(), 1u);
    EXPECT_TRUE(gates[0]->anim);
    // The gate waits closed: its animator is off and its crystal sockets are hidden at load.
    EXPECT_FALSE(gates[0]->anim->enabled);
    for (auto& socket : gates[0]->crystalsOnGate) {
        ASSERT_TRUE(socket);
        EXPECT_FALSE(socket->activeSelf());
    }

    std::vector<Finish*> finishes = game.scene().FindComponents<Finish>();
    ASSERT_EQ(finishes.size(), 1u);
    Finish& f = *finishes[0];
    EXPECT_EQ(f.nextLevelNumber, 1);
    for (const Ref<GameObject>* o : {&f.transitonOn, &f.finishPanel, &f.upUi, &f.downUi, &f.scoreBonusObj,
                                     &f.dimondBonusObj, &f.totalBonusObj})
        EXPECT_TRUE(*o);
    for (const Ref<Text>* t : {&f.totalScore, &f.totalTime, &f.totalDimond, &f.bestLevelScore, &f.bestTimeLevel,
                               &f.bonusScore, &f.bonusDimond, &f.bonusTotal})
        EXPECT_TRUE(*t);
    EXPECT_TRUE(f.alphaFinishPanel);
    EXPECT_TRUE(f.cadButtons);
    EXPECT_TRUE(f.bf);
    EXPECT_TRUE(f.finishSound);
    // The panel and the overlay start hidden; the popups are there, unseen, to be slid.
    EXPECT_FALSE(f.finishPanel->activeSelf());
    EXPECT_FALSE(f.transitonOn->activeSelf());
    EXPECT_TRUE(f.scoreBonusObj->activeSelf());
}

TEST_F(Level0Scene, TheGateCannotBeJumpedOverOrClimbedPast)
{
    AncientGate* gate = game.scene().FindComponent<AncientGate>();
    ASSERT_NE(gate, nullptr);
    // The gate's origin is taken as its foot, and world units as terrain cells, which lets
    // positions be cut to cell indices below.
    Vector2 foot = gate->transform().position().xy();
    // With only the Ground layer in the mask, the ray reports rock and passes over colliders on
    // other layers.
    LayerMask ground = LayerMask::Of(game.engine().project().LayerIndex("Ground"));
    // A ceiling over the passage no higher than the gate...
    RaycastHit2D up = Physics2D::Raycast(game.scene(), foot + Vector2{0, 0.5f}, {0, 1}, 20, ground);
    ASSERT_TRUE(up);
    EXPECT_LE(up.point.y - foot.y, 4.05f);
    // ...and above it rock right up to the top of the map, which overhangs the
    // approach so that a wall-climbing character is stopped below it.
    Tilemap* terrain = game.scene().Find("Terrain")->GetComponent<Tilemap>();
    // Rows count from 0, so the top one is height - 1. The column at the gate must be solid from
    // the ceiling cell up to that row, leaving no gap to slip through above the passage.
    const int gx = int(foot.x), top = terrain->height - 1;
    for (int y = int(up.point.y); y <= top; ++y) EXPECT_TRUE(terrain->IsSolid(gx, y)) << "cell " << gx << "," << y;
    // Counts solid cells leftwards from the gate's column along the top row, stopping at the first
    // gap or at the map's edge.
    int overhang = 0;
    for (int x = gx; x >= 0 && terrain->IsSolid(x, top); --x) ++overhang;
    // The same count in the row of the passage's ceiling, which gives the face a climber would
    // come up.
    int face = 0;
    for (int x = gx; x >= 0 && terrain->IsSolid(x, int(up.point.y)); --x) ++face;
    // The top must reach at least five cells farther out than the face: with a face of 3 cells, an
    // overhang of 7 fails and 8 passes.
    EXPECT_GT(overhang, face + 4);
}

// The bonus pop-ups slide in beside their rows, inside the results panel.
TEST_F(Level0Scene, TheResultsPopupsEndBesideTheirRowsInsideThePanel)
{
    Finish& f = *game.scene().FindComponents<Finish>()[0];
    const RectTransform& panel = *f.finishPanel->GetComponent<RectTransform>();
    // Rectangles in the panel's frame, centre origin (every piece is anchored at the centre).
    struct Box {
        float x0, y0, x1, y1;
    };
    // Turns a position and size into edges by way of the pivot. A 100 x 40 piece with its pivot at
    // (0.5, 0.5), placed at (200, 10), spans 150..250 by -10..30.
    auto at = [](const RectTransform& r, Vector2 position) {
        Vector2 size = r.sizeDelta;
        float x0 = position.x - r.pivot.x * size.x, y0 = position.y - r.pivot.y * size.y;
        return Box{x0, y0, x0 + size.x, y0 + size.y};
    };
    // The comparisons are strict, so boxes that merely share an edge do not overlap.
    auto overlap = [](Box a, Box b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; };
    const float border = 16;  // the panel sprite's frame
    const Box inside{-panel.sizeDelta.x / 2 + border, -panel.sizeDelta.y / 2 + border,
                     panel.sizeDelta.x / 2 - border, panel.sizeDelta.y / 2 - border};
    struct Row {
        const Ref<GameObject>& popup;
        Vector2 target;
        const Ref<Text>& value;
    };
    // Each popup is paired with the place its slide ends and the value it must stand beside; the
    // total bonus belongs to the best score's row.
    const Row rows[] = {{f.scoreBonusObj, f.v2ScoreBonus, f.totalScore},
                        {f.dimondBonusObj, f.v2DimondBonus, f.totalDimond},
                        {f.totalBonusObj, f.v2TotalBonus, f.bestLevelScore}};
    std::vector<Box> popups;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.popup->name);
        const RectTransform& rt = *r.popup->GetComponent<RectTransform>();
        // Slide targets and value positions can be compared only in one frame, so the popup must
        // be a direct child of the panel.
        ASSERT_EQ(r.popup->transform().parent(), &f.finishPanel->transform());
        // The box is computed at the slide's target, so the layout is checked without playing the
        // animation.
        Box b = at(rt, r.target);
        EXPECT_TRUE(b.x0 >= inside.x0 && b.x1 <= inside.x1 && b.y0 >= inside.y0 && b.y1 <= inside.y1)
            << "ends at " << b.x0 << ".." << b.x1 << " x " << b.y0 << ".." << b.y1;
        const RectTransform& value = *r.value->gameObject().GetComponent<RectTransform>();
        Box v = at(value, value.anchoredPosition);
        EXPECT_GE(b.x0, v.x1) << "to the right of its row's value";
        EXPECT_NEAR((b.y0 + b.y1) / 2, (v.y0 + v.y1) / 2, 1) << "on its row";
        // Each popup is held against those before it, which covers every pair once.
        for (const Box& other : popups) EXPECT_FALSE(overlap(b, other));
        popups.push_back(b);
    }
}

// The level is closed: the walls beside its edges cannot be climbed, and a fatal
// zone lies under all of it.
TEST_F(Level0Scene, TheStartWallCannotBeClimbedOutOfTheMap)
{
    MobileInput* input = game.scene().FindComponent<MobileInput>();
    ASSERT_NE(input, nullptr);
    Transform& hero = gm->activePlayer->transform();
    const float mapTop = float(game.scene().Find("Terrain")->GetComponent<Tilemap>()->height);
    // The extremes are kept over the whole run, so a brief excursion past the edge counts even if
    // the character comes back.
    float leftmost = hero.position().x, highest = hero.position().y;
    // Left is never released, so the character keeps pressing into the wall through all the jumps.
    input->MooveLeft();
    // A wall jump every 0.45 s, pressing into the start wall, until 3 s after
    // the climb got over its top (at most half a minute).
    int after = 0;
    // 27 frames at 60 per second make 0.45 s, so 66 jumps last 29.7 s. The loop ends sooner once
    // seven jumps have been counted from the one that cleared the top, about 3 s.
    for (int jump = 0; jump < 66 && after < 7; ++jump) {
        input->MakeJump();
        for (int frame = 0; frame < 27; ++frame) {
            game.engine().Frame(1.f / 60);
            leftmost = std::min(leftmost, hero.position().x);
            highest = std::max(highest, hero.position().y);
        }
        // Releasing the button makes the next MakeJump a new press.
        input->StopJump();
        // highest never falls, so once the top is cleared every further jump is counted, wherever
        // the character is by then.
        if (highest > mapTop) ++after;
    }
    // Without this the edge check could pass simply because the climb never got high enough to try
    // it.
    EXPECT_GT(highest, mapTop) << "the climb reached over the top of the wall";
    EXPECT_GT(leftmost, 0) << "and never got past the map's left edge";
    EXPECT_GT(gm->activePlayer->GetComponent<PlayerHealth>()->currentHealth, 0);
}

TEST_F(Level0Scene, FallingOffAnyEdgeKills)
{
    const float width = float(game.scene().Find("Terrain")->GetComponent<Tilemap>()->width);
    struct Drop {
        const char* where;
        Vector2 at;
    };
    // The side drops start five units outside the map at height 10 and have to fall to the fatal
    // zone; the last starts just below the bottom row.
    for (const Drop& d : {Drop{"past the left edge", {-5, 10}}, Drop{"past the right edge", {width + 5, 10}},
                          Drop{"under the map", {width / 2, -0.5f}}}) {
        SCOPED_TRACE(d.where);
        // Each drop needs a living character, so the level is loaded anew and the manager, which
        // the load replaces, is read again.
        game.Run("load Level_0");
        game.Run("frames 2");
        gm = GameManager::GM;
        PlayerHealth* health = gm->activePlayer->GetComponent<PlayerHealth>();
        gm->activePlayer->transform().SetPosition({d.at.x, d.at.y, 0});
        game.Run("seconds 1.5");
        EXPECT_EQ(health->currentHealth, 0);
        EXPECT_FALSE(gm->pm->enabled) << "dead";
    }
}

TEST_F(Level0Scene, EveryInterfaceTextHasFourPhrasesAndALabel)
{
    MiniLocalization& ml = *gm->ML;
    // An empty table would let the loop below pass without checking anything.
    ASSERT_FALSE(ml.localizeCell.empty());
    std::set<Text*> labels;
    for (const LocalizeCell& row : ml.localizeCell) {
        ASSERT_TRUE(row.fieldToLocalize);
        // insert reports false when the label is already in the set, which means two rows write to
        // the same text.
        EXPECT_TRUE(labels.insert(row.fieldToLocalize.get()).second) << "a label translated twice";
        // One phrase for each language id, 0 to 3.
        ASSERT_EQ(row.localizeFrazes.size(), 4u);
        for (const std::string& phrase : row.localizeFrazes) EXPECT_FALSE(phrase.empty()) << row.localizeFrazes[0];
    }
}

} // namespace
} // namespace ct::test
