#pragma once
// InputService: the one SDL event pump of the game, an engine service.
//
// At the start of every frame (BeginFrame) it drains SDL's event queue and
// turns what the interface needs into InputEvents: mouse (pointer -1, left
// button), touches (each finger its own pointer id, the lowest free from 0),
// keyboard keys and gamepad buttons by name. UISystem routes them in its
// BeforeFrame, so pointer handlers run before the frame's physics steps.
//
// Nobody else polls SDL: Graphics reads the screen size from its renderer and
// needs no window events; a quit request (window closed, the app told to
// terminate) calls Engine::Quit() here. Losing the window focus releases every
// held key and the mouse button, so nothing stays held behind the player's back.
//
// Coordinates are screen pixels of the drawing area (window points are scaled
// to the renderer's output on high-density screens), y up. Mouse events that
// SDL makes from touches, and touches it makes from the mouse, are dropped so
// each press counts once.
//
// Push() adds an event made in code (scripts, tests); it is delivered with the
// next frame's events, after those polled then.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/SceneSystem.h"
#include "platform/ui/InputEvent.h"

namespace ct {

class Engine;

class InputService : public EngineService {
public:
    InputService();
    ~InputService() override;
    InputService(const InputService&) = delete;
    InputService& operator=(const InputService&) = delete;

    void BeginFrame(Engine& engine) override;

    /// This frame's events, in the order they happened.
    const std::vector<InputEvent>& events() const { return events_; }
    void Push(InputEvent e) { pending_.push_back(std::move(e)); }

    /// Whether a key or gamepad button (by name, case as reported) is held now.
    bool IsKeyDown(const std::string& name) const { return held_.count(name) > 0; }

private:
    void Translate(Engine& engine, const void* sdlEvent);
    void Emit(InputEvent e);
    void ReleaseAll();
    int FingerId(long long finger, bool create);
    void StickAxis(int axis, int value);

    std::vector<InputEvent> events_;
    std::vector<InputEvent> pending_;
    std::set<std::string> held_;
    std::set<std::string> heldGamepad_;
    std::map<long long, int> fingers_;
    std::map<int, void*> controllers_;
    int stickX_ = 0, stickY_ = 0;
    bool mouseDown_ = false;
    bool eventsInit_ = false, padsInit_ = false;
};

} // namespace ct
