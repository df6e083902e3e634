#pragma once
// AudioDevice: the engine's one sound output (an OpenAL Soft device and
// context), with its single listener, the uploaded clips and a pool of voices
// for one-shots.
//
// Game code does not talk to it; it plays sounds through AudioSource
// components. Tests and tools use it to pull the mixed output (Loopback,
// RenderSamples) or to see what was played (recentPlays).
//
// Sound ignores the time scale: a pause (time scale 0) does not pause audio;
// the game stops or pauses its sources itself if it wants silence. A loopback
// device that renders with the frames mixes each frame's unscaled time.
//
// Clips are uploaded on first play and stay uploaded while something plays
// them; uploads of clips nobody holds any more are freed when a scene loads.
// The device outlives every scene (the engine frees scenes first), so sources
// may reach it until their OnRemove.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioOptions.h"
#include "platform/core/SceneSystem.h"

namespace ct {

class AudioClip;
class Engine;

class AudioDevice : public EngineService {
public:
    /// Opens the backend the options name (Auto counts as Device here). Null with
    /// `error` when OpenAL cannot open it.
    static std::unique_ptr<AudioDevice> Open(const AudioOptions& options, std::string& error);
    /// A loopback device that mixes only through RenderSamples (tests).
    /// Null with `error` when OpenAL lacks the loopback extension.
    static std::unique_ptr<AudioDevice> Loopback(int sampleRate, std::string& error, int oneShotVoices = 32);

    ~AudioDevice() override;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool isLoopback() const;
    int sampleRate() const { return sampleRate_; }
    /// The OpenAL device name ("Loopback" for a loopback device).
    const std::string& deviceName() const { return name_; }

    /// Loopback only: mixes the next `frames` sample frames and returns them as
    /// interleaved stereo (2 x frames values). Empty on a real device.
    std::vector<int16_t> RenderSamples(int frames);
    /// Loopback only: from now on every frame's EndFrame mixes that frame's
    /// unscaled time, and with a non-empty `recordPath` everything mixed is also
    /// written there as a WAV file. False with `error` when the file cannot be made.
    bool RenderWithFrames(const std::string& recordPath, std::string& error);

    /// The listener's gain over everything, 0..1.
    void SetMasterVolume(float volume);
    float masterVolume() const { return masterVolume_; }
    /// Stops every voice, one-shots included.
    void StopAll();

    // ---- Voices: what AudioSource drives. Ids are never 0. ----
    using VoiceId = unsigned int;
    enum class VoiceState { Stopped, Playing, Paused };
    struct VoiceSettings {
        float gain = 1;   // 0..1, mute already applied
        float pitch = 1;  // > 0; 2 is an octave up and twice as fast
        bool loop = false;
    };

    /// A voice of its own for one source; 0 (and an error in the log) when the
    /// device has no more.
    VoiceId CreateVoice();
    void DestroyVoice(VoiceId voice);
    /// Plays `clip` from its start (restarting if it was playing). False when the
    /// clip could not be uploaded (logged).
    bool Start(VoiceId voice, const std::shared_ptr<AudioClip>& clip, const VoiceSettings& settings, uint64_t owner);
    void Stop(VoiceId voice);
    void Pause(VoiceId voice);
    /// Continues a paused voice; does nothing to a stopped one.
    void Resume(VoiceId voice);
    /// Changes gain, pitch and looping of a voice, playing or not.
    void Apply(VoiceId voice, const VoiceSettings& settings);
    VoiceState State(VoiceId voice) const;

    /// Plays `clip` once on a pool voice at `gain` x `volumeScale` and `pitch`,
    /// overlapping whatever else plays; when every pool voice is busy the one
    /// started longest ago is cut. `owner` (an AudioSource's instance id) lets the
    /// source stop or re-gain its one-shots later.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale, const VoiceSettings& settings,
                     uint64_t owner);
    void StopOneShots(uint64_t owner);
    /// When set, every one-shot writes "sound: <clip path>" to the log as it
    /// starts (automation runs set it, so a tester can read what was heard).
    void SetLogOneShots(bool log) { logOneShots_ = log; }
    /// New gain (mute applied) of the owner's one-shots that still play; each keeps its volume scale.
    void SetOneShotGain(uint64_t owner, float gain);
    /// Pool voices playing now.
    int ActiveOneShots() const;
    int oneShotVoices() const;

    /// What started playing lately (the last 64), oldest first.
    struct PlayRecord {
        std::string clip;  // the clip's path
        float gain;
        float pitch;
        bool loop;
        bool oneShot;
        uint64_t owner;
    };
    const std::deque<PlayRecord>& recentPlays() const { return recent_; }
    void ClearRecentPlays() { recent_.clear(); }

    // EngineService
    void EndFrame(Engine& engine) override;
    void SceneLoaded(Scene& scene) override;

    /// Frees uploads of clips that nothing else holds and no voice uses.
    void ReleaseUnusedClips();
    size_t uploadedClips() const;

    struct Backend;

private:
    bool logOneShots_ = false;
    AudioDevice(std::unique_ptr<Backend> backend, int sampleRate, std::string name);
    void Remember(const AudioClip& clip, const VoiceSettings& s, bool oneShot, uint64_t owner);

    std::unique_ptr<Backend> al_;
    int sampleRate_;
    std::string name_;
    float masterVolume_ = 1;
    std::deque<PlayRecord> recent_;
};

} // namespace ct
