/*
 * Carries out the pause menu's actions: it freezes and restores game time, shows the panel and
 * loads scenes. The panel's active state serves as the paused flag that TogglePause and LockPause
 * read. The time scale belongs to the engine, not to a scene, so the methods that leave a pause
 * set it back to 1.
 */
#include "level/ButtonFunction.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace ct {

void ButtonFunction::OnStart() { audios = GetComponent<AudioSource>(); }

void ButtonFunction::Pause() {
    // Only opening is blocked by the lock; Resume does not test it, which lets LockPause close a
    // panel that is already open.
    if (pauseLocked_) return;
    if (pausePanel) pausePanel->SetActive(true);
    PlaySound(buttonSound);
    engine().time().SetTimeScale(0);
}

void ButtonFunction::Resume() {
    engine().time().SetTimeScale(1);
    PlaySound(pauseSound);
    if (pausePanel) pausePanel->SetActive(false);
}

void ButtonFunction::TogglePause() {
    // With no panel set there is no paused state to read, so this goes to Pause.
    if (pausePanel && pausePanel->activeSelf()) Resume();
    else Pause();
}

void ButtonFunction::LockPause() {
    pauseLocked_ = true;
    if (pauseButton) pauseButton->SetActive(false);
    if (pausePanel && pausePanel->activeSelf()) Resume();
}

void ButtonFunction::Restart() {
    PlaySound(buttonSound);
    // A restart from the pause menu arrives with the scale at 0; without this the reloaded scene
    // would start frozen.
    engine().time().SetTimeScale(1);
    engine().LoadScene(scene().buildIndex());
}

void ButtonFunction::MainMenu() {
    PlaySound(buttonSound);
    engine().time().SetTimeScale(1);
    engine().LoadScene("MainMenu");
}

void ButtonFunction::TimeNormilize() { engine().time().SetTimeScale(1); }

void ButtonFunction::PlaySound(std::shared_ptr<AudioClip> ac) {
    // Without an AudioSource the buttons still work, just silently.
    if (audios) audios->PlayOneShot(std::move(ac));
}

void ButtonFunction::Reflect(TypeBuilder<ButtonFunction>& t) {
    t.Field("pausePanel", &ButtonFunction::pausePanel)
        .Field("pauseButton", &ButtonFunction::pauseButton)
        .Field("audios", &ButtonFunction::audios)
        .Field("buttonSound", &ButtonFunction::buttonSound)
        .Field("pauseSound", &ButtonFunction::pauseSound)
        .Operation("Pause", &ButtonFunction::Pause)
        .Operation("Resume", &ButtonFunction::Resume)
        .Operation("TogglePause", &ButtonFunction::TogglePause)
        .Operation("LockPause", &ButtonFunction::LockPause)
        .Operation("Restart", &ButtonFunction::Restart)
        .Operation("MainMenu", &ButtonFunction::MainMenu)
        .Operation("TimeNormilize", &ButtonFunction::TimeNormilize)
        .Operation("PlaySound", &ButtonFunction::PlaySound);
}

} // namespace ct
