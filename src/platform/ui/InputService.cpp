/*
 * Turns SDL's event queue into the frame's list of InputEvents, with pointer positions in pixels
 * from the lower-left. BeginFrame empties the list, translates what SDL has queued, then adds the
 * pending events. Keys, pad buttons and stick directions pass through Emit, which tracks what is
 * held and drops repeats; pointer events go straight to the list, guarded by mouseDown_ and
 * fingers_. Those records outlive the frame, so a press and its release may arrive in different
 * frames.
 */
#include "platform/ui/InputService.h"

#include <SDL.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Graphics.h"
#include "platform/ui/PointerEvents.h"

namespace ct {

namespace {

using Kind = InputEvent::Kind;

// Names pad buttons by position rather than by printed letter; null makes Translate ignore the
// button.
const char* PadButtonName(int b) {
    switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return "South";
    case SDL_CONTROLLER_BUTTON_B: return "East";
    case SDL_CONTROLLER_BUTTON_X: return "West";
    case SDL_CONTROLLER_BUTTON_Y: return "North";
    case SDL_CONTROLLER_BUTTON_BACK: return "Back";
    case SDL_CONTROLLER_BUTTON_GUIDE: return "Guide";
    case SDL_CONTROLLER_BUTTON_START: return "Start";
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return "LeftStick";
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return "RightStick";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "LeftShoulder";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "RightShoulder";
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return "DPadUp";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "DPadDown";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "DPadLeft";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "DPadRight";
    default: return nullptr;
    }
}

/// Screen size in pixels and the factor from window points to pixels.
void Metrics(Engine& engine, Vector2& screen, Vector2& pointScale) {
    // Without working graphics, input still gets a usable screen size and a 1:1 scale.
    screen = {1280, 720};
    pointScale = {1, 1};
    const Graphics* g = engine.Service<Graphics>();
    if (!g || !g->ok()) return;
    screen = g->ScreenSize();
    if (SDL_Window* w = g->window()) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(w, &ww, &wh);
        // On a high-density display a 1280-point window may have 2560 pixels, giving a scale of 2.
        if (ww > 0 && wh > 0) pointScale = {screen.x / float(ww), screen.y / float(wh)};
    }
}

} // namespace

InputService::InputService() {
    eventsInit_ = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
    if (!eventsInit_) Log::Warning(std::string("input: cannot start SDL events: ") + SDL_GetError());
    // Gamepads are a bonus: without them the keyboard, mouse and touch still work.
    padsInit_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

InputService::~InputService() {
    // Controllers are closed while their subsystem still runs. Each subsystem is then quit only if
    // its own start succeeded, which keeps SDL's counts balanced.
    for (auto& [id, pad] : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
    controllers_.clear();
    if (padsInit_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (eventsInit_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

void InputService::BeginFrame(Engine& engine) {
    // Last frame's events vanish here, so readers must take them before the next BeginFrame.
    events_.clear();
    if (eventsInit_) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) Translate(engine, &e);
    }
    // Pending events pass through Emit too, so the held-key rules apply to them as to real input.
    for (InputEvent& e : pending_) Emit(std::move(e));
    pending_.clear();
}

// Lets a key event through only if it changes the held state, so presses and releases of one name
// alternate. The name alone is the identity: a keyboard key and a pad button with equal names
// would share one entry.
void InputService::Emit(InputEvent e) {
    if (e.kind == Kind::KeyDown) {
        if (!held_.insert(e.key).second) return;  // auto-repeat
        if (e.gamepad) heldGamepad_.insert(e.key);
    } else if (e.kind == Kind::KeyUp) {
        // A release without a known press is dropped, such as the real key-up that follows
        // ReleaseAll.
        if (held_.erase(e.key) == 0) return;
        heldGamepad_.erase(e.key);
    }
    events_.push_back(std::move(e));
}

void InputService::ReleaseAll() {
    // Works on a copy because Emit erases from held_, which would break a loop over it.
    std::set<std::string> keys = held_;
    for (const std::string& k : keys) Emit(InputEvent::Key(Kind::KeyUp, k, heldGamepad_.count(k) > 0));
}

// Maps SDL's finger numbers to small ids, which stay fixed while the finger is down and are free
// for reuse afterwards.
int InputService::FingerId(long long finger, bool create) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) return it->second;
    // Not -1, which is the mouse's pointer id.
    if (!create) return -2;
    int id = 0;
    // Finds the lowest free id by starting over after each clash: with 0 and 2 in use, it tries 0,
    // then settles on 1.
    for (bool taken = true; taken; ) {
        taken = false;
        for (auto& [f, used] : fingers_)
            if (used == id) { taken = true; ++id; break; }
    }
    fingers_[finger] = id;
    return id;
}

// Treats one stick axis as two keys and reports changes of direction, not each movement.
void InputService::StickAxis(int axis, int value) {
    // Half way in, a third of the way out: a resting stick does not chatter.
    int& state = axis == SDL_CONTROLLER_AXIS_LEFTX ? stickX_ : stickY_;
    const char* negative = axis == SDL_CONTROLLER_AXIS_LEFTX ? "StickLeft" : "StickUp";
    const char* positive = axis == SDL_CONTROLLER_AXIS_LEFTX ? "StickRight" : "StickDown";
    int next = state;
    // Values between the two limits match no branch and keep the old state: 12000 stays centred on
    // the way out, but stays pressed on the way back.
    if (value <= -16384) next = -1;
    else if (value >= 16384) next = 1;
    else if (value > -10922 && value < 10922) next = 0;
    if (next == state) return;
    // A flick from one side to the other releases the old direction before pressing the new one.
    // Positive vertical values mean down in SDL.
    if (state != 0) Emit(InputEvent::Key(Kind::KeyUp, state < 0 ? negative : positive, true));
    if (next != 0) Emit(InputEvent::Key(Kind::KeyDown, next < 0 ? negative : positive, true));
    state = next;
}

void InputService::Translate(Engine& engine, const void* raw) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
    Vector2 screen, k;
    switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        engine.Quit();
        return;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // Releases that happen while another window has the focus may not arrive here, so held
            // keys are let go now.
            ReleaseAll();
            if (mouseDown_) {
                // Off every rectangle: the press target gets its release, nothing is clicked.
                events_.push_back(InputEvent::Pointer(Kind::PointerUp, kMousePointerId, {-1, -1}));
                mouseDown_ = false;
            }
        }
        return;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // SDL also reports touches as mouse events; those are skipped, as the finger events below
        // already cover them. The field `which` lies at the same place in motion and button
        // events.
        if (e.motion.which == SDL_TOUCH_MOUSEID) return;
        Metrics(engine, screen, k);
        bool motion = e.type == SDL_MOUSEMOTION;
        int x = motion ? e.motion.x : e.button.x, y = motion ? e.motion.y : e.button.y;
        // Scales window points to pixels and flips y: on a 720-pixel-high screen at scale 1, y 700
        // becomes 20.
        Vector2 p{float(x) * k.x, screen.y - float(y) * k.y};
        if (motion) {
            events_.push_back(InputEvent::Pointer(Kind::PointerMove, kMousePointerId, p));
            return;
        }
        if (e.button.button != SDL_BUTTON_LEFT) return;
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        // Drops a repeated press, and the real release that comes after focus loss has already
        // sent one.
        if (down == mouseDown_) return;
        mouseDown_ = down;
        events_.push_back(InputEvent::Pointer(down ? Kind::PointerDown : Kind::PointerUp, kMousePointerId, p));
        return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // The reverse case: touches SDL makes from the mouse are skipped.
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
        Metrics(engine, screen, k);
        // Finger positions come as fractions of the window, so they are multiplied by the screen
        // size and need no point scale.
        Vector2 p{e.tfinger.x * screen.x, screen.y - e.tfinger.y * screen.y};
        long long finger = (long long)e.tfinger.fingerId;
        if (e.type == SDL_FINGERDOWN) {
            if (fingers_.count(finger)) return;
            events_.push_back(InputEvent::Pointer(Kind::PointerDown, FingerId(finger, true), p));
            return;
        }
        int id = FingerId(finger, false);
        // A finger whose press was not seen has no id, so its moves and release are ignored.
        if (id < 0) return;
        if (e.type == SDL_FINGERMOTION) {
            events_.push_back(InputEvent::Pointer(Kind::PointerMove, id, p));
            return;
        }
        // Frees the id for the next finger; id was read above, so the release still carries it.
        fingers_.erase(finger);
        events_.push_back(InputEvent::Pointer(Kind::PointerUp, id, p));
        return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (e.key.repeat) return;
        const char* name = SDL_GetKeyName(e.key.keysym.sym);
        // Keys SDL has no name for are ignored, as the name is their only identity here.
        if (!name || !*name) return;
        Emit(InputEvent::Key(e.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp, name));
        return;
    }
    // A pad must be opened before SDL sends its button and axis events. The check by instance id
    // avoids opening the same pad twice.
    case SDL_CONTROLLERDEVICEADDED:
        // `which` is a device index here, an instance id everywhere else.
        if (padsInit_ && !controllers_.count(SDL_JoystickGetDeviceInstanceID(e.cdevice.which))) {
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                controllers_[id] = pad;
            }
        }
        return;
    case SDL_CONTROLLERDEVICEREMOVED: {
        auto it = controllers_.find(e.cdevice.which);
        if (it != controllers_.end()) {
            SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
            controllers_.erase(it);
        }
        return;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (const char* name = PadButtonName(e.cbutton.button))
            Emit(InputEvent::Key(e.type == SDL_CONTROLLERBUTTONDOWN ? Kind::KeyDown : Kind::KeyUp, name, true));
        return;
    case SDL_CONTROLLERAXISMOTION:
        // Only the left stick acts as keys; the other axes are ignored.
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
            StickAxis(e.caxis.axis, e.caxis.value);
        return;
    default:
        return;
    }
}

} // namespace ct
