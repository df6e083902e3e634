#pragma once
// AudioSource: plays clips for its object: one clip of its own (music, loops,
// Play/Stop), and any number of overlapping one-shots (PlayOneShot).
//
// Scene fields: clip, volume, pitch, loop, playOnAwake, mute. Code may change
// them at any time; a playing sound follows within the frame (the source
// re-applies them in OnFrame, and at once in every call below).
//
//   playOnAwake  plays `clip` when the source comes alive: with its scene's
//                creation hooks, at spawn, and each time it is enabled or its
//                object shown again. Default true.
//   volume       0..1 (values beyond are clamped). mute silences without stopping.
//   pitch        playback rate: 2 is an octave up and twice as fast, 0.5 an
//                octave down. Clamped to 0.01..64; there is no reverse play.
//
// Hiding the object or disabling the source stops everything it plays (its own
// clip and its one-shots); freeing it does too. Pause is kept only by Pause().
//
// Sound ignores the time scale: in a pause (time scale 0) music and running
// one-shots keep playing; the game stops or pauses the sources it wants quiet.
//
// Without an AudioDevice service (bare test engines) every call is a silent
// no-op and isPlaying() stays false.
#include <cstdint>
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Reflection.h"

namespace ct {

class AudioClip;
class AudioDevice;

class AudioSource : public Behaviour {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;

    ~AudioSource() override;

    /// Plays `clip` from its start, restarting it when it already plays or is
    /// paused. Does nothing without a clip, or while the source is disabled or its
    /// object hidden (a warning names the object).
    void Play();
    /// Stops the own clip and every one-shot of this source.
    void Stop();
    /// Holds the own clip where it is; one-shots run on.
    void Pause();
    /// Continues after Pause(); does nothing unless paused.
    void UnPause();
    /// Plays `oneShot` once, over whatever this source already plays, with this
    /// source's pitch (as it is now; later pitch changes leave it alone) and
    /// volume x `volumeScale` (later volume and mute changes do reach it).
    /// Does not touch `clip`. Up to the device's pool of voices (32 by default)
    /// sound at once; beyond that the oldest one-shot is cut.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale);
    /// The same at volume scale 1 (what scene events and the console call).
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot);
    /// Sets `clip`, stopping the old one if it played; does not start the new one.
    void SetClip(std::shared_ptr<AudioClip> newClip);
    /// True while the own clip plays (not while paused; one-shots do not count).
    /// A non-looping clip stops by itself at its end.
    bool isPlaying() const;
    /// True while Pause() holds the own clip.
    bool isPaused() const;

    static void Reflect(TypeBuilder<AudioSource>& t);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnRemove() override;

private:
    AudioDevice* Device();
    float Gain() const;
    /// Pushes changed fields to the sound that plays.
    void Sync();
    void Release();

    /// True when the source may sound: enabled, object shown and not destroyed.
    /// Unlike IsLive() it holds before OnCreate, so a manager's creation hook may
    /// control a source whose own creation hook has not run yet.
    bool MaySound() const;
    void Awake();

    AudioDevice* device_ = nullptr;
    // Play/Stop/Pause/SetClip came before OnCreate: the scene's code decides, not playOnAwake.
    bool controlledEarly_ = false;
    // Between coming alive (creation or enable) and OnDisable; guards the OnEnable
    // that follows OnCreate when a never-shown object is first shown.
    bool awake_ = false;
    unsigned int voice_ = 0;
    // What the voice was last given, so Sync() only talks to the device on change.
    AudioClip* boundClip_ = nullptr;
    float appliedGain_ = -1, appliedPitch_ = -1;
    bool appliedLoop_ = false;
};

} // namespace ct
