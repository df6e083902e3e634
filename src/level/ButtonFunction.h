#pragma once
// ButtonFunction: what the level's interface buttons do besides steering:
// pause and resume through the time scale, restart, back to the menu, and
// button sounds. Its operations are bound to buttons in the scene; the
// finish's results buttons borrow `audios` and `buttonSound`.
//
// Pause sets the time scale to 0, which stops the countdown, physics steps,
// scaled delayed calls and routines; interface buttons still work (pointer
// handlers do not wait on the scaled clock) and sound keeps playing. Restart
// and MainMenu set the time scale back to 1 before loading, so no scene
// starts paused. Leaving this way stores nothing (diamonds picked up here
// are lost unless death or the finish stored them).
//
// Button sounds play on `audios` directly, whatever the sound setting.
//
// The pause button (and its keys Esc, P, Start) calls TogglePause, so the key
// that opened the panel closes it again. Once the level is finished the
// finish calls LockPause: the pause button goes and Pause does nothing, so
// the results tally can never be frozen.
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace ct {

template <class T> class TypeBuilder;
class AudioClip;
class AudioSource;

class ButtonFunction : public Behaviour {
public:
    Ref<GameObject> pausePanel;
    /// The pause button; hidden by LockPause.
    Ref<GameObject> pauseButton;
    /// Plays the button sounds; taken on start from this object.
    Ref<AudioSource> audios;
    /// Pause, restart, menu and the results buttons.
    std::shared_ptr<AudioClip> buttonSound;
    /// Resume.
    std::shared_ptr<AudioClip> pauseSound;

    void OnStart() override;

    /// Shows the pause panel, plays buttonSound, time scale 0.
    void Pause();
    /// Time scale 1, plays pauseSound, hides the pause panel.
    void Resume();
    /// Resume while the pause panel is shown, else Pause.
    void TogglePause();
    /// No more pausing in this level (the finish was reached): hides the pause
    /// button, and closes the pause panel if it is open.
    void LockPause();
    bool pauseLocked() const { return pauseLocked_; }
    /// Plays buttonSound, time scale 1, reloads this scene by its build index.
    void Restart();
    /// Plays buttonSound, time scale 1, loads "MainMenu".
    void MainMenu();
    /// Time scale 1.
    void TimeNormilize();
    /// Plays `ac` once on `audios`.
    void PlaySound(std::shared_ptr<AudioClip> ac);

    static void Reflect(TypeBuilder<ButtonFunction>& t);

private:
    bool pauseLocked_ = false;
};

} // namespace ct
