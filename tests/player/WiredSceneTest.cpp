// A character and touch panel read from a scene file, wired as the levels wire
// them: the field names reach the components, and buttons (touch or keys)
// drive the character.
#include "PlayerScene.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyBinding.h"
#include "platform/ui/PointerEvents.h"
#include "player/MobileInput.h"
#include "player/PlayerMoovement.h"

namespace ct::test {
namespace {

// Loads a level from its file and drives the character through the panel's buttons and key
// bindings, so a field wired wrongly in the file shows up as wrong movement. SetUp points the
// inherited `scene` at the loaded level, which makes path lookups search there, and then runs ten
// steps so that the character stands on the ground before a test begins.
class WiredScene : public PlayerScene {
protected:
    void SetUp() override {
        PlayerScene::SetUp();
        std::string error;
        ASSERT_TRUE(engine->LoadSceneNow("TouchLevel", error)) << error;
        scene = engine->activeScene();
        player = scene->Find("Player");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use `player`
        // and `pm` unchecked.
        ASSERT_NE(player, nullptr);
        pm = player->GetComponent<PlayerMoovement>();
        ASSERT_NE(pm, nullptr);
        Steps(10);
    }
    // `path` must lead to an object that carries a T, since the result is dereferenced.
    template <class T> T& On(const char* path) {
        GameObject* o = scene->Find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o->GetComponent<T>();
    }

    GameObject* player = nullptr;
    PlayerMoovement* pm = nullptr;
};

TEST_F(WiredScene, FieldsComeFromTheFile) {
    EXPECT_FLOAT_EQ(pm->runSpeed, 7);
    EXPECT_FLOAT_EQ(pm->jumpForce, 19);
    EXPECT_FLOAT_EQ(pm->wallSlideSpeed, 4);
    EXPECT_FLOAT_EQ(pm->checkRadius, 0.15f);
    EXPECT_FLOAT_EQ(pm->wallCheckDistance, 0.5f);
    EXPECT_EQ(pm->whatIsGround, LayerMask::Of(kGround));
    EXPECT_EQ(pm->addTime, 15);
    EXPECT_EQ(pm->groundCheck.get(), &scene->Find("Player/GroundCheck")->transform());
    EXPECT_EQ(pm->wallCheck.get(), &scene->Find("Player/WallCheck")->transform());
    EXPECT_EQ(pm->rb.get(), player->GetComponent<Rigidbody2D>()) << "taken on start";
    EXPECT_TRUE(pm->isGround);
    EXPECT_EQ(On<MobileInput>("MobileInput").pm.get(), pm);
}

TEST_F(WiredScene, HeldMoveButtonRunsAndReleaseStops) {
    Button& right = On<Button>("MobileInput/Right");
    right.Press();
    Steps(25);
    // 25 steps of 0.02 s at 7 units/s make 3.5 units; the slack is about one step's travel, 0.14.
    EXPECT_NEAR(player->transform().position().x, 7 * 25 * 0.02f, 0.15f);
    EXPECT_TRUE(scene->Find("Player/RunDust")->activeSelf());
    right.Release();
    Steps(1);
    EXPECT_FLOAT_EQ(pm->horizontalMoove, 0);
    EXPECT_FALSE(scene->Find("Player/RunDust")->activeSelf());
}

TEST_F(WiredScene, KeysWorkTheSameButtons) {
    KeyBinding& jumpKeys = On<KeyBinding>("MobileInput/Jump");
    KeyBinding& leftKeys = On<KeyBinding>("MobileInput/Left");

    // The press acts within the call: direction and speed are checked before any step runs.
    leftKeys.KeyDown("Left", kKeyboardPointerId);
    EXPECT_FALSE(pm->isRight);
    EXPECT_FLOAT_EQ(pm->horizontalMoove, -7);

    jumpKeys.KeyDown("Space", kKeyboardPointerId);
    // Counts the jumps left: one after the ground jump, none after the air jump below.
    EXPECT_EQ(pm->jumpAmount, 1);
    Steps(3);
    EXPECT_GT(player->transform().position().y, 0.5f);
    EXPECT_TRUE(pm->isJump) << "rising off the ground";
    jumpKeys.KeyUp("Space", kKeyboardPointerId);
    EXPECT_FALSE(pm->isJump) << "the release ends the rise flag";

    jumpKeys.KeyDown("South", kGamepadPointerId);
    EXPECT_EQ(pm->jumpAmount, 0) << "the gamepad's jump is the air jump";
    leftKeys.KeyUp("Left", kKeyboardPointerId);
    EXPECT_FLOAT_EQ(pm->horizontalMoove, 0);
}

} // namespace
} // namespace ct::test
