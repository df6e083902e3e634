// The SDL event pump: touches, the mouse and keys reach the buttons in the
// frame they arrive, with y turned up and each finger its own pointer.
#include "ui/UiFixture.h"

#include "platform/ui/InputService.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/KeyBinding.h"
#include "platform/ui/ShowOnPointer.h"

namespace ct {
namespace {

using Log = std::vector<std::string>;

class SdlInput : public test::UiFixture {
protected:
    void SetUp() override {
        Open(800, 600);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        canvas = &MakeCanvas("Canvas");
        // Lower-left corner in canvas units (y up): on screen rows 480..580 from the top.
        right = &MakeButton("Right", *canvas, {20, 20, 100, 100});
        jump = &MakeButton("Jump", *canvas, {600, 20, 100, 100});
    }
    void TearDown() override {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        UiFixture::TearDown();
    }
    static void Finger(Uint32 type, SDL_FingerID id, float px, float pyFromTop) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = px / 800.f;
        e.tfinger.y = pyFromTop / 600.f;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    static void Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.repeat = repeat ? 1 : 0;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void Frame() { engine->Frame(1.f / 60.f); }
    GameObject* canvas = nullptr;
    Button* right = nullptr;
    Button* jump = nullptr;
};

TEST_F(SdlInput, FingersArePointersOfTheirOwn) {
    ASSERT_NE(engine->Service<InputService>(), nullptr);
    Finger(SDL_FINGERDOWN, 77, 70, 530);   // the thumb on Right
    Frame();
    EXPECT_EQ(log, (Log{"Right down"}));
    EXPECT_TRUE(ui->pointers().IsDown(0));

    Finger(SDL_FINGERDOWN, 91, 650, 530);  // another finger taps Jump in one frame
    Finger(SDL_FINGERUP, 91, 650, 530);
    Frame();
    EXPECT_EQ(log, (Log{"Right down", "Jump down", "Jump up", "Jump click"}));
    EXPECT_TRUE(right->isPressed());

    Finger(SDL_FINGERDOWN, 92, 650, 530);  // the next finger takes the free id 1 again
    Frame();
    EXPECT_TRUE(ui->pointers().IsDown(1));
    Finger(SDL_FINGERUP, 77, 70, 530);
    Finger(SDL_FINGERUP, 92, 650, 530);
    Frame();
    EXPECT_EQ(log.size(), 9u);
    EXPECT_FALSE(right->isPressed());
}

TEST_F(SdlInput, MouseClicksAndTouchMadeMouseEventsAreDropped) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.which = SDL_TOUCH_MOUSEID;  // SDL's copy of a touch
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 650;
    e.button.y = 530;
    SDL_PushEvent(&e);
    Frame();
    EXPECT_TRUE(log.empty());

    e.button.which = 0;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&e);
    Frame();
    EXPECT_EQ(log, (Log{"Jump down", "Jump up", "Jump click"}));
}

TEST_F(SdlInput, KeysWorkTheirBindingsAndRepeatsAreIgnored) {
    jump->gameObject().AddComponent<KeyBinding>()->keys = {"Space"};
    right->gameObject().AddComponent<KeyBinding>()->keys = {"Right"};
    Key(SDL_KEYDOWN, SDLK_SPACE);
    Key(SDL_KEYDOWN, SDLK_SPACE, true);
    Key(SDL_KEYDOWN, SDLK_RIGHT);
    Frame();
    EXPECT_TRUE(engine->Service<InputService>()->IsKeyDown("Space"));
    Key(SDL_KEYUP, SDLK_SPACE);
    Frame();
    EXPECT_EQ(log, (Log{"Jump down", "Right down", "Jump up", "Jump click"}));

    // Losing the window lets go of every held key.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&focus);
    Frame();
    EXPECT_FALSE(right->isPressed());
    EXPECT_EQ(log.back(), "Right click");
}

// The touch panel of a level: out of sight while keys drive the game, back on
// the first touch or click, and its key bindings work all along.
TEST_F(SdlInput, ShowOnPointerHidesTheGroupWhileKeysPlay) {
    CanvasGroup* group = canvas->AddComponent<CanvasGroup>();
    ShowOnPointer* panel = canvas->AddComponent<ShowOnPointer>();
    jump->gameObject().AddComponent<KeyBinding>()->keys = {"Space"};
    Frame();
    ASSERT_TRUE(panel->shown());

    Key(SDL_KEYDOWN, SDLK_SPACE);
    Frame();
    EXPECT_FALSE(panel->shown());
    EXPECT_EQ(group->alpha, 0.f);
    EXPECT_FALSE(group->blocksRaycasts);
    Key(SDL_KEYUP, SDLK_SPACE);
    Frame();
    EXPECT_EQ(log, (Log{"Jump down", "Jump up", "Jump click"})) << "the hidden button still takes its key";

    Finger(SDL_FINGERDOWN, 5, 70, 530);
    Frame();
    EXPECT_TRUE(panel->shown());
    EXPECT_EQ(group->alpha, 1.f);
    EXPECT_TRUE(group->blocksRaycasts);
    Finger(SDL_FINGERUP, 5, 70, 530);
    Frame();

    Key(SDL_KEYDOWN, SDLK_SPACE);
    Frame();
    ASSERT_FALSE(panel->shown());
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 400;
    e.button.y = 300;
    SDL_PushEvent(&e);
    Frame();
    EXPECT_TRUE(panel->shown()) << "a mouse press shows it too";
}

TEST_F(SdlInput, QuitEventEndsTheLoopAndPushedEventsArrive) {
    engine->Service<InputService>()->Push(InputEvent::Pointer(InputEvent::Kind::PointerDown, 3, {650, 70}));
    engine->Service<InputService>()->Push(InputEvent::Pointer(InputEvent::Kind::PointerUp, 3, {650, 70}));
    Frame();
    EXPECT_EQ(log, (Log{"Jump down", "Jump up", "Jump click"}));
    SDL_Event q{};
    q.type = SDL_QUIT;
    SDL_PushEvent(&q);
    Frame();
    EXPECT_TRUE(engine->quitRequested());
}

} // namespace
} // namespace ct
