/*
 * Plays sound for one game object through the shared AudioDevice, which it looks up when first
 * needed and keeps until Release. `clip` plays on a voice of its own, made by the first Play that
 * gets that far, while one-shots go to the device's pool, tagged with this component's instance id
 * so they can be stopped or re-gained later. The fields may be written at any moment; OnFrame
 * compares them with the values last applied and passes on the differences. Awake, reached from
 * OnCreate or OnEnable, may start the clip; OnDisable stops everything.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace ct {

// After OnRemove `device_` is already null, so this second Release does nothing.
AudioSource::~AudioSource() { Release(); }

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute)
        .Property<bool>(
            "isPlaying", [](const AudioSource& s) { return s.isPlaying(); },
            [](AudioSource&, bool) -> void { throw FieldError("isPlaying is read-only; call Play or Stop"); })
        .Operation("Play", &AudioSource::Play)
        .Operation("Stop", &AudioSource::Stop)
        .Operation("Pause", &AudioSource::Pause)
        .Operation("UnPause", &AudioSource::UnPause)
        .Operation("PlayOneShot", static_cast<void (AudioSource::*)(std::shared_ptr<AudioClip>)>(&AudioSource::PlayOneShot))
        .Operation("SetClip", &AudioSource::SetClip);
}

AudioDevice* AudioSource::Device() {
    // Looked up until found: tests may install the device after making sources.
    if (!device_) device_ = engine().Service<AudioDevice>();
    return device_;
}

bool AudioSource::MaySound() const {
    return enabled && gameObject().activeInHierarchy() && !gameObject().destroyed();
}

// `volume == volume` is false only for NaN, which becomes 0; clamp would let it through, and NaN
// never equals `appliedGain_`, so Sync would resend it every frame. A volume of 1.5 gives 1.
float AudioSource::Gain() const { return mute ? 0.f : std::clamp(volume == volume ? volume : 0.f, 0.f, 1.f); }

void AudioSource::Play() {
    // Any control before creation, even a Play without a clip, outranks `playOnAwake`; Awake reads
    // this flag.
    if (!created()) controlledEarly_ = true;
    if (!clip) return;
    if (!MaySound()) {
        Log::Warning("AudioSource on \"" + gameObject().name + "\" is disabled or hidden; Play ignored");
        return;
    }
    AudioDevice* dev = Device();
    if (!dev) return;
    if (!voice_) voice_ = dev->CreateVoice();
    AudioDevice::VoiceSettings s{Gain(), pitch, loop};
    if (!dev->Start(voice_, clip, s, InstanceId())) return;
    boundClip_ = clip.get();
    appliedGain_ = s.gain;
    appliedPitch_ = pitch;
    appliedLoop_ = loop;
}

void AudioSource::Stop() {
    if (!created()) controlledEarly_ = true;
    // Uses `device_` rather than Device(): if no device was ever looked up, nothing has played.
    if (!device_) return;
    device_->Stop(voice_);
    device_->StopOneShots(InstanceId());
}

void AudioSource::Pause() {
    if (!created()) controlledEarly_ = true;
    if (device_) device_->Pause(voice_);
}

void AudioSource::UnPause() {
    if (device_ && MaySound()) device_->Resume(voice_);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Warning("AudioSource on \"" + gameObject().name + "\": PlayOneShot without a clip");
        return;
    }
    if (!MaySound()) {
        Log::Warning("AudioSource on \"" + gameObject().name + "\" is disabled or hidden; PlayOneShot ignored");
        return;
    }
    AudioDevice* dev = Device();
    if (!dev) return;
    // Pitch is fixed here for the one-shot's whole life; Sync later updates only its gain.
    dev->PlayOneShot(oneShot, volumeScale, {Gain(), pitch, false}, InstanceId());
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot) { PlayOneShot(std::move(oneShot), 1.f); }

void AudioSource::SetClip(std::shared_ptr<AudioClip> newClip) {
    if (!created()) controlledEarly_ = true;
    if (device_ && voice_) device_->Stop(voice_);
    clip = std::move(newClip);
    // Keeps the next Sync from seeing a changed clip and stopping the voice again. One-shots play
    // on.
    boundClip_ = nullptr;
}

bool AudioSource::isPlaying() const {
    return device_ && voice_ && device_->State(voice_) == AudioDevice::VoiceState::Playing;
}

bool AudioSource::isPaused() const {
    return device_ && voice_ && device_->State(voice_) == AudioDevice::VoiceState::Paused;
}

void AudioSource::Sync() {
    if (!device_) return;
    const float gain = Gain();
    // Comes before the voice check because one-shots can play without a voice. Muting at volume 1
    // sends 0 here.
    if (gain != appliedGain_) device_->SetOneShotGain(InstanceId(), gain);
    if (!voice_) {
        appliedGain_ = gain;
        return;
    }
    // Compares addresses only; `boundClip_` is never dereferenced.
    if (boundClip_ && boundClip_ != clip.get()) {
        // The clip field was replaced while it played: the old sound ends, as with SetClip.
        device_->Stop(voice_);
        boundClip_ = nullptr;
    }
    if (gain != appliedGain_ || pitch != appliedPitch_ || loop != appliedLoop_)
        device_->Apply(voice_, {gain, pitch, loop});
    appliedGain_ = gain;
    appliedPitch_ = pitch;
    appliedLoop_ = loop;
}

void AudioSource::Awake() {
    // OnCreate and OnEnable may both arrive; only the first counts until OnDisable clears the
    // flag.
    if (awake_) return;
    awake_ = true;
    const bool decided = controlledEarly_;
    // Used up once, so a later disable and enable obeys `playOnAwake` again.
    controlledEarly_ = false;
    if (playOnAwake && !decided && !isPlaying()) Play();
}

void AudioSource::OnCreate() {
    // A source created hidden waits for OnEnable, and `controlledEarly_` holds until then.
    if (MaySound()) Awake();
}

void AudioSource::OnEnable() { Awake(); }

void AudioSource::OnDisable() {
    awake_ = false;
    Stop();
}

void AudioSource::OnFrame() { Sync(); }

void AudioSource::OnRemove() { Release(); }

void AudioSource::Release() {
    if (!device_) return;
    device_->StopOneShots(InstanceId());
    device_->DestroyVoice(voice_);
    voice_ = 0;
    boundClip_ = nullptr;
    // Cleared last, since the calls above need it.
    device_ = nullptr;
}

} // namespace ct
