// Animator states, transitions, events and property tracks on a small sheet made in code.
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/SpriteSheet.h"
#include "platform/render/Texture.h"
#include "support/TestEngine.h"

namespace ct {
namespace {

// Four tags of two 100 ms frames each, in one 8x8-per-frame strip.
const char* kSheet = R"({"frames": [
  {"filename": "idle 0", "frame": {"x": 0, "y": 0, "w": 8, "h": 8}, "duration": 100},
  {"filename": "idle 1", "frame": {"x": 8, "y": 0, "w": 8, "h": 8}, "duration": 100},
  {"filename": "run 0", "frame": {"x": 16, "y": 0, "w": 8, "h": 8}, "duration": 100},
  {"filename": "run 1", "frame": {"x": 24, "y": 0, "w": 8, "h": 8}, "duration": 100},
  {"filename": "hit 0", "frame": {"x": 32, "y": 0, "w": 8, "h": 8}, "duration": 100},
  {"filename": "hit 1", "frame": {"x": 40, "y": 0, "w": 8, "h": 8}, "duration": 100},
  {"filename": "open 0", "frame": {"x": 48, "y": 0, "w": 8, "h": 8}, "duration": 100},
  {"filename": "open 1", "frame": {"x": 56, "y": 0, "w": 8, "h": 8}, "duration": 100}],
 "meta": {"image": "strip.png", "size": {"w": 64, "h": 8}, "frameTags": [
  {"name": "idle", "from": 0, "to": 1}, {"name": "run", "from": 2, "to": 3},
  {"name": "hit", "from": 4, "to": 5}, {"name": "open", "from": 6, "to": 7}]}})";

// Each tag holds two 100 ms frames, so one pass lasts 0.2 s. The times here build on that: the
// Step event at 0.05 falls within the first frame, the gate's tracks end with the clip at 0.2, and
// exitTime 1.0 means one full pass. A speed of exactly 0.1 satisfies neither speed transition.
const char* kController = R"({"sheet": "test/strip.json",
 "parameters": [{"name": "speed", "type": "float"}, {"name": "hit", "type": "trigger"},
                {"name": "Blend", "type": "float"}],
 "entry": "idle",
 "states": [
  {"name": "idle", "tag": "idle"},
  {"name": "run", "tag": "run", "events": [{"time": 0.05, "operation": "Step"}]},
  {"name": "hit", "tag": "hit", "loop": false},
  {"name": "open", "tag": "open", "loop": false,
   "tracks": [{"property": "enabled", "component": "Blocker", "keys": [[0, 1], [0.2, 0]]},
              {"property": "alpha", "keys": [[0, 1], [0.2, 0]]}]},
  {"name": "faces", "blend": "Blend", "tags": [[0, "idle"], [0.23, "run"], [0.45, "hit"], [0.85, "open"]]}],
 "transitions": [
  {"from": "idle", "to": "run", "when": [["speed", ">", 0.1]]},
  {"from": "run", "to": "idle", "when": [["speed", "<", 0.1]]},
  {"from": "any", "to": "hit", "when": [["hit", "=", true]]},
  {"from": "hit", "to": "idle", "exitTime": 1.0}]})";

// Counts how often the run state's event fires. The event finds Step by its reflected name, so the
// text in Reflect must equal the operation in the controller.
class Stepper : public Behaviour {
public:
    int steps = 0;
    void Step() { ++steps; }
    static void Reflect(TypeBuilder<Stepper>& t) { t.Operation("Step", &Stepper::Step); }
};
// Has no behaviour of its own; the open state's track switches its enabled flag, which the tests
// read.
class Blocker : public Behaviour {};

// Builds one object with a renderer, the two helper components and an animator, so each test
// starts in the entry state and can step the animator by hand.
struct AnimatorTest : ::testing::Test {
    std::unique_ptr<Engine> engine = test::MakeBareEngine();
    std::shared_ptr<SpriteSheet> sheet;
    Animator* anim = nullptr;
    SpriteRenderer* sr = nullptr;
    Stepper* stepper = nullptr;
    Blocker* blocker = nullptr;

    void SetUp() override {
        RegisterRenderAssets(engine->assets());
        RegisterAnimAssets(engine->assets());
        RegisterAnimComponents(engine->types());
        engine->types().Register<Stepper>("Stepper");
        engine->types().Register<Blocker>("Blocker");
        std::string error;
        // The plain white texture only has to match the sheet's 64 x 8 size, because the tests
        // tell frames apart by name and not by pixels.
        sheet = SpriteSheet::Parse(kSheet, "test/strip.json", Texture::Solid(64, 8, Color::White()), error);
        ASSERT_TRUE(sheet) << error;
        // The controller refers to its sheet by this path, so the sheet has to be stored before
        // the controller is parsed.
        engine->assets().Add("test/strip.json", sheet);
        auto controller = AnimatorController::Parse(kController, "test/anim.json", engine->assets(), error);
        ASSERT_TRUE(controller) << error;

        Scene& s = engine->NewEmptyScene();
        GameObject& o = s.CreateObject("gate");
        sr = o.AddComponent<SpriteRenderer>();
        stepper = o.AddComponent<Stepper>();
        blocker = o.AddComponent<Blocker>();
        // The controller is assigned between these building calls and before RunCreation, so the
        // animator has its states when creation runs; the first test expects the entry state
        // without any Advance.
        s.BeginBuilding();
        anim = o.AddComponent<Animator>();
        anim->controller = controller;
        s.FinishBuilding();
        s.RunCreation(o);
    }
    std::string Frame() const { return FrameOf(sr->sprite.get()); }
    // Looks the sprite up by address among the sheet's frames. A sprite from elsewhere gives "?",
    // which makes a failed comparison readable.
    std::string FrameOf(const Sprite* sp) const {
        for (const SheetFrame& f : sheet->frames())
            if (f.sprite.get() == sp) return f.filename;
        return "?";
    }
};

TEST_F(AnimatorTest, StartsInEntryStateAndLoopsItsFrames) {
    EXPECT_EQ(anim->CurrentState(), "idle");
    EXPECT_EQ(Frame(), "idle 0");
    anim->Advance(0.15f);
    EXPECT_EQ(Frame(), "idle 1");
    anim->Advance(0.1f);
    EXPECT_EQ(Frame(), "idle 0") << "a looping state wraps";
}

TEST_F(AnimatorTest, FloatParameterDrivesTransitionsBothWays) {
    anim->SetFloat("speed", 3);
    anim->Advance(0.01f);
    EXPECT_EQ(anim->CurrentState(), "run");
    EXPECT_EQ(Frame(), "run 0");
    anim->SetFloat("speed", 0);
    anim->Advance(0.01f);
    EXPECT_EQ(anim->CurrentState(), "idle");
}

// The hit state lasts 0.2 s: after 0.1 it must still hold, and after 0.21 it must have left. Speed
// is still 3 at that point, so expecting idle also shows that the exit does not run on into the
// run state within the same Advance.
TEST_F(AnimatorTest, TriggerFiresAnyStateTransitionOnceThenExitTimeReturns) {
    anim->SetFloat("speed", 3);
    anim->Advance(0.01f);
    anim->SetTrigger("hit");
    anim->Advance(0.01f);
    EXPECT_EQ(anim->CurrentState(), "hit");
    EXPECT_FALSE(anim->GetBool("hit")) << "the trigger is consumed";
    anim->Advance(0.1f);
    EXPECT_EQ(anim->CurrentState(), "hit") << "not before one pass";
    anim->Advance(0.11f);
    EXPECT_EQ(anim->CurrentState(), "idle");
}

TEST_F(AnimatorTest, EventCallsItsOperationOncePerPass) {
    anim->SetFloat("speed", 3);
    anim->Advance(0.01f);  // enters run at time 0
    for (int i = 0; i < 30; ++i) anim->Advance(0.02f);  // 0.6 s = three passes of 0.2 s
    EXPECT_EQ(stepper->steps, 3);
    anim->Advance(0.2f);  // one big step still crosses the event once
    EXPECT_EQ(stepper->steps, 4);
}

// Time passes through the engine here, not through direct calls to the animator, because the
// engine's frames are what must leave a disabled component alone.
TEST_F(AnimatorTest, DisabledAnimatorHoldsItsFrameAndRestartsFromEntryWhenEnabled) {
    engine->Frame(0.15f);
    EXPECT_EQ(Frame(), "idle 1");
    anim->SetEnabled(false);
    engine->Advance(10, 0.05f);
    EXPECT_EQ(Frame(), "idle 1");
    anim->Play("run");  // state changes while disabled are dropped on enabling
    anim->SetEnabled(true);
    EXPECT_EQ(anim->CurrentState(), "idle");
    EXPECT_EQ(Frame(), "idle 0");
}

// Both tracks run from 1 to 0 over 0.2 s. Halfway, alpha is blended to 0.5 while the component
// must still be fully on; it goes off only once the last key is reached, here at 0.25 s.
TEST_F(AnimatorTest, GateTrackTurnsComponentOffAtTheEndOfTheClipAndFadesSprite) {
    anim->Play("open");
    EXPECT_TRUE(blocker->enabled);
    anim->Advance(0.1f);
    EXPECT_TRUE(blocker->enabled);
    EXPECT_NEAR(sr->color.a, 0.5f, 1e-3f);
    anim->Advance(0.15f);
    EXPECT_FALSE(blocker->enabled);
    EXPECT_EQ(Frame(), "open 1") << "a one-shot clip holds its last frame";
    EXPECT_NEAR(sr->color.a, 0.f, 1e-3f);
}

// The test above oversteps the end by 0.05 s. Here the steps add up to the key's own time, where a
// bare comparison with 0.2 could leave the component on for good.
TEST_F(AnimatorTest, KeyAtTheVeryEndOfAOneShotLandsDespiteFloatSums) {
    anim->Play("open");
    for (int i = 0; i < 10; ++i) anim->Advance(0.02f);  // ten float steps fall a hair short of 0.2 s
    EXPECT_FALSE(blocker->enabled);
}

TEST_F(AnimatorTest, BlendStateShowsTheTagOfTheLargestThresholdNotAbove) {
    // 0.23 and 0.45 sit exactly on thresholds and must already select their tag; 0.3 lies between
    // two and keeps the lower one; 0.95 is above the last and stays with it.
    const std::pair<float, const char*> cases[] = {
        {0.f, "idle 0"}, {0.23f, "run 0"}, {0.3f, "run 0"}, {0.45f, "hit 0"}, {0.95f, "open 0"}};
    anim->Play("faces");
    for (auto [value, frame] : cases) {
        anim->SetFloat("Blend", value);
        // Playing the state again after the value changes refreshes the sprite without moving
        // time, which is why each expected name is a tag's first frame.
        anim->Play("faces");
        EXPECT_EQ(Frame(), frame) << value;
    }
}

// A rejected controller must yield an error holding both the file's path and the specific cause,
// so that a content mistake can be found from the message alone.
TEST(AnimatorControllerTest, BadControllersNameFileAndCause) {
    auto engine = test::MakeBareEngine();
    RegisterRenderAssets(engine->assets());
    std::string error;
    auto sheet = SpriteSheet::Parse(kSheet, "test/strip.json", Texture::Solid(64, 8, Color::White()), error);
    ASSERT_TRUE(sheet);
    // The first two cases name this sheet; without it they would fail for a missing sheet instead
    // of the unknown tag or parameter under test.
    engine->assets().Add("test/strip.json", sheet);
    // The last case is an ordinary string because it needs real line breaks: its stray comma
    // stands on the second line, and the message must say so.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"sheet": "test/strip.json", "states": [{"name": "a", "tag": "jump"}]})", "no tag \"jump\""},
        {R"({"sheet": "test/strip.json", "states": [{"name": "a", "tag": "idle"}],
             "transitions": [{"from": "a", "to": "a", "when": [["spead", ">", 1]]}]})", "unknown parameter \"spead\""},
        {R"({"states": []})", "at least one state"},
        {"{\"states\": [\n{\"name\": \"a\",}\n]}", "line 2"},
    };
    for (auto [text, fragment] : cases) {
        // Emptied for each case, so text left by the previous one cannot satisfy the searches
        // below.
        error.clear();
        EXPECT_FALSE(AnimatorController::Parse(text, "anim/bad.json", engine->assets(), error));
        EXPECT_NE(error.find("anim/bad.json"), std::string::npos) << error;
        EXPECT_NE(error.find(fragment), std::string::npos) << error;
    }
}

} // namespace
} // namespace ct
