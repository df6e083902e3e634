/*
 * Plays clips through OpenAL, either on an output device or on a loopback device that renders into
 * memory on request. Backend holds the OpenAL objects, and the public methods make its context
 * current before they touch them. An ordinary clip is uploaded once and shared by its voices, a
 * streamed clip runs through a small queue of buffers that Pump refills, and a silent mix only
 * tracks positions in time. One-shots take voices from a fixed pool, while other sounds use voices
 * their callers create and destroy. EndFrame must run regularly to keep streams fed and to render
 * loopback sound.
 */
#include "platform/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "platform/audio/AudioClip.h"
#include "platform/audio/VorbisStream.h"
#include "platform/audio/WavWriter.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace ct {

namespace {
constexpr size_t kRecentPlays = 64;
// At pitch 1 and equal sample rates a piece uses up half of one stream buffer, so the queue cannot
// run dry between two calls of Pump.
constexpr int kRenderChunk = 4096;
// OpenAL Soft refuses 0 and caps high steps; keep requests inside what it plays.
constexpr float kMinPitch = 0.01f, kMaxPitch = 64.f;

// NaN fails the comparison with itself and becomes 0; std::clamp alone would let it through.
float Clamp01(float v) { return v == v ? std::clamp(v, 0.f, 1.f) : 0.f; }
float ClampPitch(float v) { return v == v ? std::clamp(v, kMinPitch, kMaxPitch) : 1.f; }
// A streamed clip plays through this many buffers of this many sample frames:
// about 0.75 s queued at 44.1 kHz, refilled every frame.
constexpr int kStreamBuffers = 4;
constexpr int kStreamFrames = 8192;
} // namespace

// The OpenAL handles here are plain values that this struct does not release. AudioDevice's
// destructor does that, and code that fails before an AudioDevice exists has to close the device
// itself.
struct AudioDevice::Backend {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;  // set for a loopback device

    // Holding the clip keeps its address, which is the map key, from being reused by another clip
    // while the buffer exists.
    struct Upload {
        std::shared_ptr<AudioClip> clip;
        ALuint buffer = 0;
    };
    std::map<const AudioClip*, Upload> uploads;

    // One voice for one-shots. The volume scale is kept so that a later gain change can be
    // combined with it, and the order tells which voice started first.
    struct PoolVoice {
        ALuint source = 0;
        uint64_t owner = 0;
        float volumeScale = 1;
        uint64_t order = 0;  // when it started; 0 = never
        std::shared_ptr<AudioClip> clip;
    };
    std::vector<PoolVoice> pool;
    uint64_t nextOrder = 1;
    // Sources handed out by CreateVoice. DestroyVoice accepts only these, and the destructor frees
    // those that are left.
    std::vector<ALuint> own;

    // Voices playing a streamed clip, by source.
    struct Stream {
        std::shared_ptr<AudioClip> clip;
        std::unique_ptr<VorbisStream> decoder;
        ALuint buffers[kStreamBuffers] = {};
        std::vector<ALuint> idle;  // buffers not queued
        bool loop = false;
        bool ended = true;  // nothing more will be queued
        std::vector<int16_t> scratch;
    };
    std::map<ALuint, Stream> streams;

    // A silent mix (AudioOptions::silentMix) sends nothing to OpenAL: each voice
    // keeps its own state and its place in the clip (in the clip's sample
    // frames), moved on as the mix would have moved it.
    struct Quiet {
        std::shared_ptr<AudioClip> clip;
        ALint state = AL_STOPPED;
        double pos = 0;
        float pitch = 1;
        bool loop = false;
    };
    bool silentMix = false;
    std::map<ALuint, Quiet> quiet;  // by source; voices that never played have none
    // Lets AdvanceQuiet return at once when nothing plays. It stays right only if each change of
    // state goes through SetQuietState.
    int quietPlaying = 0;           // how many are AL_PLAYING

    void SetQuietState(Quiet& q, ALint state) {
        // Adds 1 when a voice begins to play, takes 1 away when it ceases, and changes nothing
        // otherwise: paused to playing is 1 - 0, playing to playing is 1 - 1.
        quietPlaying += (state == AL_PLAYING) - (q.state == AL_PLAYING);
        q.state = state;
    }

    /// Plays `clip` from its start on a silent voice; an empty clip ends at once, as in OpenAL.
    void StartQuiet(ALuint source, const std::shared_ptr<AudioClip>& clip, float pitch, bool loop) {
        Quiet& q = quiet[source];
        q.clip = clip;
        q.pos = 0;
        q.pitch = ClampPitch(pitch);
        q.loop = loop;
        SetQuietState(q, clip->frames() > 0 ? AL_PLAYING : AL_STOPPED);
    }

    // Keeps the clip, which ReleaseUnusedClips lets go of later, and makes no entry for a voice
    // that has none.
    void StopQuiet(ALuint source) {
        auto it = quiet.find(source);
        if (it != quiet.end()) SetQuietState(it->second, AL_STOPPED);
    }

    /// The state of a voice, in a silent mix or in OpenAL.
    ALint VoiceState(ALuint source) const {
        if (!silentMix) return StateOf(source);
        auto it = quiet.find(source);
        return it == quiet.end() ? AL_STOPPED : it->second.state;
    }

    /// Moves silent voices on by `seconds` of mix, as OpenAL would have.
    void AdvanceQuiet(double seconds) {
        if (quietPlaying == 0) return;
        for (auto& [source, q] : quiet) {
            // Apply can create an entry without a clip, but such an entry is stopped and is
            // skipped before its clip is read.
            if (q.state != AL_PLAYING) continue;
            const double frames = double(q.clip->frames());
            // Positions count in the clip's own frames: half a second at pitch 2 in a 44100 Hz
            // clip moves on by 44100.
            q.pos += seconds * q.clip->sampleRate() * q.pitch;
            if (q.pos < frames) continue;
            // The remainder keeps the overshoot and copes with several passes at once: position
            // 1050 in a clip of 1000 frames becomes 50.
            if (q.loop && frames > 0) q.pos = std::fmod(q.pos, frames);
            else SetQuietState(q, AL_STOPPED);
        }
    }

    /// Decodes the next piece into `buffer`; false when there was nothing left.
    bool Fill(Stream& st, ALuint buffer) {
        const int ch = st.clip->channels();
        st.scratch.resize(size_t(kStreamFrames) * size_t(ch));
        int got = 0;
        // Set by a rewind and cleared as soon as a frame is decoded. Without it a looping file
        // that yields nothing would be rewound forever.
        bool justRewound = false;
        while (got < kStreamFrames) {
            // The count is in frames, so it is multiplied by the channels to find the place in the
            // interleaved samples.
            int n = st.decoder->Read(st.scratch.data() + size_t(got) * size_t(ch), kStreamFrames - got);
            got += n;
            if (n > 0) justRewound = false;
            if (got == kStreamFrames) break;
            // The end of the file: a loop goes on from the start in the same
            // buffer, seamlessly; an empty or damaged file ends the stream.
            if (!st.loop || justRewound || !st.decoder->Rewind()) {
                st.ended = true;
                break;
            }
            justRewound = true;
        }
        // A short last piece does not come here: with 3000 frames left and no loop, the stream is
        // marked as ended but those 3000 frames are still queued.
        if (got == 0) {
            st.ended = true;
            return false;
        }
        alBufferData(buffer, ch == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, st.scratch.data(),
                     ALsizei(size_t(got) * size_t(ch) * sizeof(int16_t)), ALsizei(st.clip->sampleRate()));
        return true;
    }

    /// Queues what is free and decodable.
    void Queue(ALuint source, Stream& st) {
        while (!st.ended && !st.idle.empty()) {
            ALuint b = st.idle.back();
            // The buffer leaves the idle list only after it has been filled, so a failed fill does
            // not lose it.
            if (!Fill(st, b)) break;
            st.idle.pop_back();
            alSourceQueueBuffers(source, 1, &b);
        }
    }

    /// Stops a streaming voice and takes its buffers back.
    void EndStream(ALuint source) {
        auto it = streams.find(source);
        if (it == streams.end()) return;
        alSourceStop(source);
        // Detaching empties the source's queue, which needs a stopped source. After that all of
        // the buffers can be listed as idle, whichever were queued. The entry and its buffers stay
        // for the next stream on this voice.
        alSourcei(source, AL_BUFFER, 0);
        Stream& st = it->second;
        st.idle.assign(std::begin(st.buffers), std::end(st.buffers));
        st.decoder.reset();
        st.clip.reset();
        st.ended = true;
    }

    // Readies a streamed clip but does not play it; the caller starts the source once this has
    // returned true. If the decoder cannot be opened, the entry stays without one and Pump passes
    // over it.
    bool BeginStream(ALuint source, const std::shared_ptr<AudioClip>& clip, bool loop) {
        EndStream(source);
        Stream& st = streams[source];
        // Buffer names are never 0, so a zero here means that this voice has not streamed before.
        if (!st.buffers[0]) {
            // Clears any earlier error, so that the check below speaks only for the call in
            // between.
            alGetError();
            alGenBuffers(kStreamBuffers, st.buffers);
            if (alGetError() != AL_NO_ERROR) {
                streams.erase(source);
                Log::Error("audio: no buffers left to stream \"" + clip->path() + "\"");
                return false;
            }
            st.idle.assign(std::begin(st.buffers), std::end(st.buffers));
        }
        std::string error;
        st.decoder = VorbisStream::Open(clip->encoded(), clip->path(), error);
        if (!st.decoder) {
            Log::Error("audio: " + error);
            return false;
        }
        st.clip = clip;
        st.loop = loop;
        st.ended = false;
        // OpenAL's own looping would repeat the queue, and a looping source does not report its
        // buffers as processed, so nothing could be refilled. Fill does the looping instead.
        alSourcei(source, AL_LOOPING, AL_FALSE);
        Queue(source, st);
        return true;
    }

    /// Every frame (and between loopback pieces): refills what has been played.
    void Pump() {
        for (auto& [source, st] : streams) {
            if (!st.decoder) continue;
            ALint processed = 0;
            alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
            // Only processed buffers may be unqueued; each goes back to the idle list for Queue to
            // fill.
            for (ALint i = 0; i < processed; ++i) {
                ALuint b = 0;
                alSourceUnqueueBuffers(source, 1, &b);
                st.idle.push_back(b);
            }
            Queue(source, st);
            // Read after the refill, so a stream that has reached its end with nothing left to
            // play is not started again.
            ALint queued = 0;
            alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
            // Starved (a long frame): go on where the music was.
            if (StateOf(source) == AL_STOPPED && queued > 0 && processed > 0) alSourcePlay(source);
        }
    }

    void DropStream(ALuint source) {
        auto it = streams.find(source);
        if (it == streams.end()) return;
        // The buffers must be detached first, since OpenAL refuses to delete a buffer that a
        // source still uses.
        EndStream(source);
        alDeleteBuffers(kStreamBuffers, it->second.buffers);
        streams.erase(it);
    }

    bool renderWithFrames = false;
    // The fraction of a sample frame left over from earlier game frames, always carried into the
    // next.
    double carry = 0;
    WavWriter recorder;

    // Several engines (tests) may each hold a device; AL calls go to the current context.
    void Use() const {
        if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }

    ALuint NewSource() {
        alGetError();
        ALuint s = 0;
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR) return 0;
        // Flat 2D sound: no position, no distance fade.
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(s, AL_POSITION, 0, 0, 0);
        alSourcef(s, AL_ROLLOFF_FACTOR, 0);
        return s;
    }

    void MakePool(int count) {
        pool.resize(size_t(std::max(1, count)));
        for (auto& v : pool) v.source = NewSource();
        // Sources that could not be made are dropped, so the pool may be smaller than asked or
        // even empty; PlayOneShot checks for that.
        std::erase_if(pool, [](const PoolVoice& v) { return v.source == 0; });
        if (int(pool.size()) < count)
            Log::Warning("audio: only " + std::to_string(pool.size()) + " of " + std::to_string(count) +
                         " one-shot voices could be made");
    }

    // Uploads a clip on first use and afterwards returns the same buffer for all voices. It
    // returns 0 on failure and remembers nothing then, so the next play tries again.
    ALuint BufferFor(const std::shared_ptr<AudioClip>& clip) {
        auto hit = uploads.find(clip.get());
        if (hit != uploads.end()) return hit->second.buffer;
        alGetError();
        ALuint b = 0;
        alGenBuffers(1, &b);
        if (alGetError() != AL_NO_ERROR) {
            Log::Error("audio: no buffer left for clip \"" + clip->path() + "\"");
            return 0;
        }
        std::vector<int16_t> decoded;
        if (clip->streamed()) {
            // A streamed clip played as a one-shot: decoded whole for this upload.
            std::string error;
            if (auto st = VorbisStream::Open(clip->encoded(), clip->path(), error)) {
                decoded.resize(clip->frames() * size_t(clip->channels()));
                // Cut from the declared length to the frames that were really decoded, so a file
                // that ends early adds no trailing silence.
                decoded.resize(size_t(st->Read(decoded.data(), int(clip->frames()))) * size_t(clip->channels()));
            }
        }
        const auto& pcm = clip->streamed() ? decoded : clip->samples();
        alBufferData(b, clip->channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.data(),
                     ALsizei(pcm.size() * sizeof(int16_t)), ALsizei(clip->sampleRate()));
        if (ALenum e = alGetError(); e != AL_NO_ERROR) {
            Log::Error("audio: clip \"" + clip->path() + "\" could not be uploaded (OpenAL error " +
                       std::to_string(e) + ")");
            alDeleteBuffers(1, &b);
            return 0;
        }
        // From here the map keeps the clip alive until ReleaseUnusedClips finds no other user.
        uploads[clip.get()] = {clip, b};
        return b;
    }

    static ALint StateOf(ALuint s) {
        ALint st = AL_STOPPED;
        alGetSourcei(s, AL_SOURCE_STATE, &st);
        return st;
    }

    // The loop flag is for voices with a single buffer; callers pass false for a streamed voice.
    static void Set(ALuint s, float gain, float pitch, bool loop) {
        alSourcef(s, AL_GAIN, Clamp01(gain));
        alSourcef(s, AL_PITCH, ClampPitch(pitch));
        alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
};

AudioDevice::AudioDevice(std::unique_ptr<Backend> backend, int sampleRate, std::string name)
    : al_(std::move(backend)), sampleRate_(sampleRate), name_(std::move(name)) {}

namespace {
// Takes over an opened device. On failure it closes that device and returns null, so the caller
// has nothing left to release.
std::unique_ptr<AudioDevice::Backend> MakeContext(std::unique_ptr<AudioDevice::Backend> b, const ALCint* attrs,
                                                  std::string& error) {
    b->context = alcCreateContext(b->device, attrs);
    if (!b->context) {
        error = "audio: OpenAL could not create a context (error " + std::to_string(alcGetError(b->device)) + ")";
        alcCloseDevice(b->device);
        return nullptr;
    }
    // The distance model below belongs to the current context, so the new one must be made current
    // first.
    b->Use();
    // Every source is flat 2D; positions never change loudness.
    alDistanceModel(AL_NONE);
    return b;
}
} // namespace

std::unique_ptr<AudioDevice> AudioDevice::Open(const AudioOptions& options, std::string& error) {
    if (options.backend == AudioBackend::Loopback) {
        auto dev = Loopback(options.sampleRate, error, options.oneShotVoices);
        if (dev && options.renderWithFrames && !dev->RenderWithFrames(options.recordPath, error)) return nullptr;
        // A recording needs real samples, so a record path overrides the request for a silent mix.
        if (dev) dev->al_->silentMix = options.silentMix && options.recordPath.empty();
        return dev;
    }
    // OpenAL Soft picks its backends from this variable when the first device opens.
    if (options.backend == AudioBackend::Null) setenv("ALSOFT_DRIVERS", "null", 1);
    auto b = std::make_unique<Backend>();
    b->device = alcOpenDevice(nullptr);
    if (!b->device) {
        error = options.backend == AudioBackend::Null ? "audio: the OpenAL null backend could not be opened"
                                                       : "audio: no sound output device could be opened";
        return nullptr;
    }
    const ALCchar* spec = alcGetString(b->device, ALC_DEVICE_SPECIFIER);
    std::string name = spec ? spec : "default";
    const ALCint attrs[] = {ALC_FREQUENCY, options.sampleRate, 0};
    b = MakeContext(std::move(b), attrs, error);
    if (!b) return nullptr;
    // The device may not grant the requested rate, so the actual one is asked for; the request
    // stands if the query writes nothing.
    ALCint rate = options.sampleRate;
    alcGetIntegerv(b->device, ALC_FREQUENCY, 1, &rate);
    std::unique_ptr<AudioDevice> dev(new AudioDevice(std::move(b), rate, std::move(name)));
    dev->al_->MakePool(options.oneShotVoices);
    return dev;
}

std::unique_ptr<AudioDevice> AudioDevice::Loopback(int sampleRate, std::string& error, int oneShotVoices) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        error = "audio: this OpenAL has no loopback rendering (ALC_SOFT_loopback)";
        return nullptr;
    }
    // Loopback rendering is an extension, so its functions are looked up at run time instead of
    // being linked.
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !supported || !render) {
        error = "audio: the loopback functions of OpenAL are missing";
        return nullptr;
    }
    auto b = std::make_unique<Backend>();
    b->device = open(nullptr);
    if (!b->device) {
        error = "audio: OpenAL could not open a loopback device";
        return nullptr;
    }
    // A rate of zero or below is refused before OpenAL is asked. No context exists yet, so closing
    // the device is all the clean-up needed.
    if (sampleRate <= 0 || !supported(b->device, sampleRate, ALC_STEREO_SOFT, ALC_SHORT_SOFT)) {
        error = "audio: loopback rendering at " + std::to_string(sampleRate) + " Hz, 16-bit stereo, is not supported";
        alcCloseDevice(b->device);
        return nullptr;
    }
    b->render = render;
    // No HRTF and no limiter, so what a test measures is the plain mix.
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                            ALC_FREQUENCY, sampleRate, ALC_HRTF_SOFT, ALC_FALSE,
                            ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, 0};
    b = MakeContext(std::move(b), attrs, error);
    if (!b) return nullptr;
    std::unique_ptr<AudioDevice> dev(new AudioDevice(std::move(b), sampleRate, "Loopback"));
    dev->al_->MakePool(oneShotVoices);
    return dev;
}

// Sources go before the buffers they may hold, and the context goes before its device. DropStream
// runs before its source is deleted because it still has to stop and detach it.
AudioDevice::~AudioDevice() {
    al_->Use();
    for (auto& v : al_->pool)
        if (v.source) alDeleteSources(1, &v.source);
    for (ALuint s : al_->own) {
        al_->DropStream(s);
        alDeleteSources(1, &s);
    }
    for (auto& [clip, up] : al_->uploads) alDeleteBuffers(1, &up.buffer);
    al_->uploads.clear();
    if (alcGetCurrentContext() == al_->context) alcMakeContextCurrent(nullptr);
    alcDestroyContext(al_->context);
    alcCloseDevice(al_->device);
}

bool AudioDevice::isLoopback() const { return al_->render != nullptr; }

// Returns two samples per frame, so 100 frames give 200 values. The result is empty on a real
// output device or for a count of zero or less.
std::vector<int16_t> AudioDevice::RenderSamples(int frames) {
    if (!al_->render || frames <= 0) return {};
    al_->Use();
    std::vector<int16_t> out(size_t(frames) * 2);
    if (al_->silentMix) {
        // Nobody hears this mix: the voices move on by themselves and it is silence.
        al_->AdvanceQuiet(double(frames) / sampleRate_);
        return out;
    }
    // In pieces, refilling streamed music between them.
    for (int done = 0; done < frames;) {
        int n = std::min(frames - done, kRenderChunk);
        al_->Pump();
        al_->render(al_->device, out.data() + size_t(done) * 2, n);
        done += n;
    }
    al_->recorder.Append(out.data(), out.size());
    return out;
}

bool AudioDevice::RenderWithFrames(const std::string& recordPath, std::string& error) {
    if (!al_->render) {
        error = "audio: only a loopback device renders with the frames";
        return false;
    }
    // The file is opened before the flag is set, so a failure leaves frame rendering off.
    if (!recordPath.empty() && !al_->recorder.Open(recordPath, 2, sampleRate_, error)) return false;
    al_->renderWithFrames = true;
    return true;
}

void AudioDevice::EndFrame(Engine& engine) {
    // Streams need refilling on a real output device too, which returns just below without
    // rendering.
    if (!al_->streams.empty()) {
        al_->Use();
        al_->Pump();
    }
    if (!al_->render || !al_->renderWithFrames) return;
    // Unscaled time keeps the sound going while the game's time is paused. At 44100 Hz a frame of
    // 0.0166 s is worth 732.06 sample frames: 732 are due now and 0.06 is carried, so rounding
    // does not add up to a drift.
    al_->carry += double(engine.time().UnscaledDeltaTime()) * sampleRate_;
    auto due = int64_t(al_->carry);
    al_->carry -= double(due);
    // A long frame is split up: 10000 due frames become pieces of 4096, 4096 and 1808.
    while (due > 0) {
        int n = int(std::min<int64_t>(due, kRenderChunk));
        // A silent mix has no samples to make: its voices just move on, by the same pieces.
        if (al_->silentMix) al_->AdvanceQuiet(double(n) / sampleRate_);
        else RenderSamples(n);
        due -= n;
    }
}

// A change of scene may have dropped the last outside user of a clip, so this is a good moment to
// free buffers.
void AudioDevice::SceneLoaded(Scene&) { ReleaseUnusedClips(); }

void AudioDevice::SetMasterVolume(float volume) {
    masterVolume_ = Clamp01(volume);
    al_->Use();
    alListenerf(AL_GAIN, masterVolume_);
}

void AudioDevice::StopAll() {
    al_->Use();
    for (auto& v : al_->pool) alSourceStop(v.source);
    for (ALuint s : al_->own) alSourceStop(s);
    for (auto& [source, q] : al_->quiet) al_->SetQuietState(q, AL_STOPPED);
}

// The id is the OpenAL source name, and 0 means that no voice could be made. The other voice
// methods accept 0 and do nothing with it.
AudioDevice::VoiceId AudioDevice::CreateVoice() {
    al_->Use();
    ALuint s = al_->NewSource();
    if (!s) {
        Log::Error("audio: no more voices; a sound source stays silent");
        return 0;
    }
    al_->own.push_back(s);
    return s;
}

void AudioDevice::DestroyVoice(VoiceId voice) {
    if (!voice) return;
    auto it = std::find(al_->own.begin(), al_->own.end(), voice);
    // Ids that CreateVoice did not hand out, or that were destroyed before, are ignored; pool
    // voices cannot be destroyed this way.
    if (it == al_->own.end()) return;
    al_->Use();
    // Stopping before the entry is erased keeps the count of playing silent voices right.
    al_->StopQuiet(voice);
    al_->quiet.erase(voice);
    al_->DropStream(voice);
    alSourceStop(voice);
    alSourcei(voice, AL_BUFFER, 0);
    alDeleteSources(1, &voice);
    al_->own.erase(it);
}

// Starts the clip from its beginning, replacing whatever the voice played. It returns false, and
// records no play, when the voice or clip is missing or the sound cannot be prepared.
bool AudioDevice::Start(VoiceId voice, const std::shared_ptr<AudioClip>& clip, const VoiceSettings& settings,
                        uint64_t owner) {
    if (!voice || !clip) return false;
    al_->Use();
    if (al_->silentMix) {
        al_->StartQuiet(voice, clip, settings.pitch, settings.loop);
        Remember(*clip, settings, false, owner);
        return true;
    }
    if (clip->streamed()) {
        Backend::Set(voice, settings.gain, settings.pitch, false);
        if (!al_->BeginStream(voice, clip, settings.loop)) return false;
        alSourcePlay(voice);
        Remember(*clip, settings, false, owner);
        return true;
    }
    // The voice may have been streaming, and its queue must be gone before a single buffer can be
    // attached.
    al_->EndStream(voice);
    ALuint buffer = al_->BufferFor(clip);
    if (!buffer) return false;
    // OpenAL refuses to change the buffer of a source that is playing or paused.
    alSourceStop(voice);
    alSourcei(voice, AL_BUFFER, ALint(buffer));
    Backend::Set(voice, settings.gain, settings.pitch, settings.loop);
    alSourceRewind(voice);
    alSourcePlay(voice);
    Remember(*clip, settings, false, owner);
    return true;
}

void AudioDevice::Stop(VoiceId voice) {
    if (!voice) return;
    if (al_->silentMix) {
        al_->StopQuiet(voice);
        return;
    }
    al_->Use();
    // Does nothing for a voice that never streamed, so the plain stop still follows. For a
    // streaming voice it drops the decoder, which keeps Pump from starting it again.
    al_->EndStream(voice);
    alSourceStop(voice);
}

void AudioDevice::Pause(VoiceId voice) {
    if (!voice) return;
    al_->Use();
    if (al_->VoiceState(voice) != AL_PLAYING) return;
    // The state was just found to be playing, so the entry exists and the lookup adds none.
    if (al_->silentMix) al_->SetQuietState(al_->quiet[voice], AL_PAUSED);
    else alSourcePause(voice);
}

void AudioDevice::Resume(VoiceId voice) {
    if (!voice) return;
    al_->Use();
    // Only a paused voice goes on; playing a stopped source would start its sound over.
    if (al_->VoiceState(voice) != AL_PAUSED) return;
    if (al_->silentMix) al_->SetQuietState(al_->quiet[voice], AL_PLAYING);
    else alSourcePlay(voice);
}

void AudioDevice::Apply(VoiceId voice, const VoiceSettings& settings) {
    if (!voice) return;
    if (al_->silentMix) {
        Backend::Quiet& q = al_->quiet[voice];
        // A silent voice needs only what affects its position: pitch and loop. The gain is not
        // kept.
        q.pitch = ClampPitch(settings.pitch);
        q.loop = settings.loop;
        return;
    }
    al_->Use();
    auto st = al_->streams.find(voice);
    // The entry outlives its stream, so it is the decoder that tells whether the voice is
    // streaming now.
    if (st == al_->streams.end() || !st->second.decoder) {
        Backend::Set(voice, settings.gain, settings.pitch, settings.loop);
        return;
    }
    // A streamed voice loops by rewinding its decoder, never by OpenAL.
    Backend::Set(voice, settings.gain, settings.pitch, false);
    Backend::Stream& stream = st->second;
    // Looping was switched on after the decoder had reached the end. Once it is rewound, clearing
    // the flag lets the next Pump queue from the start again.
    if (settings.loop && !stream.loop && stream.ended && stream.decoder->Rewind()) stream.ended = false;
    stream.loop = settings.loop;
}

AudioDevice::VoiceState AudioDevice::State(VoiceId voice) const {
    if (!voice) return VoiceState::Stopped;
    al_->Use();
    switch (al_->VoiceState(voice)) {
    case AL_PLAYING: return VoiceState::Playing;
    case AL_PAUSED: return VoiceState::Paused;
    // Also covers a source that has not played yet, which OpenAL reports as initial and not as
    // stopped.
    default: return VoiceState::Stopped;
    }
}

// Plays on a pool voice, so several one-shots can overlap up to the size of the pool. A streamed
// clip is decoded whole here, because BufferFor gives it an ordinary buffer.
void AudioDevice::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale,
                              const VoiceSettings& settings, uint64_t owner) {
    if (!clip || al_->pool.empty()) return;
    al_->Use();
    ALuint buffer = al_->silentMix ? 0 : al_->BufferFor(clip);
    if (!al_->silentMix && !buffer) return;
    Backend::PoolVoice* pick = nullptr;
    // Takes the first voice that is not playing. If all are busy it cuts off the one that started
    // first: of the orders 5, 3 and 4 it takes 3.
    for (auto& v : al_->pool) {
        if (al_->VoiceState(v.source) != AL_PLAYING) {
            pick = &v;
            break;
        }
        if (!pick || v.order < pick->order) pick = &v;
    }
    if (al_->silentMix) {
        al_->StartQuiet(pick->source, clip, settings.pitch, false);
    } else {
        alSourceStop(pick->source);
        alSourcei(pick->source, AL_BUFFER, ALint(buffer));
        Backend::Set(pick->source, settings.gain * volumeScale, settings.pitch, false);
        alSourceRewind(pick->source);
        alSourcePlay(pick->source);
    }
    pick->owner = owner;
    pick->volumeScale = volumeScale;
    // Counting starts at 1, so 0 stays the mark of a voice that was never used.
    pick->order = al_->nextOrder++;
    pick->clip = clip;
    // The record shows what was played: the gain with its scale applied, and no loop.
    VoiceSettings s = settings;
    s.gain *= volumeScale;
    s.loop = false;
    Remember(*clip, s, true, owner);
    if (logOneShots_) Log::Info("sound: " + clip->path());
}

// The order test leaves out unused voices, whose owner is still 0 and would match a call for owner
// 0.
void AudioDevice::StopOneShots(uint64_t owner) {
    al_->Use();
    for (auto& v : al_->pool)
        if (v.owner == owner && v.order) {
            if (al_->silentMix) al_->StopQuiet(v.source);
            else alSourceStop(v.source);
        }
}

// Works from the stored scale and not from the current gain, so repeated calls do not compound:
// 0.5 with a scale of 0.8 gives 0.4 each time.
void AudioDevice::SetOneShotGain(uint64_t owner, float gain) {
    if (al_->silentMix) return;  // nobody hears it
    al_->Use();
    for (auto& v : al_->pool)
        if (v.owner == owner && v.order) alSourcef(v.source, AL_GAIN, Clamp01(gain * v.volumeScale));
}

int AudioDevice::ActiveOneShots() const {
    al_->Use();
    int n = 0;
    for (const auto& v : al_->pool) n += al_->VoiceState(v.source) == AL_PLAYING;
    return n;
}

int AudioDevice::oneShotVoices() const { return int(al_->pool.size()); }

// Frees the buffers of clips that no voice plays and nobody else holds. Idle voices are detached
// and pool voices drop their clips first, because both would otherwise keep a buffer from being
// freed.
void AudioDevice::ReleaseUnusedClips() {
    if (al_->silentMix) {
        // Nothing is uploaded; silent voices let go of the clips they no longer play.
        for (auto& [source, q] : al_->quiet)
            if (q.state != AL_PLAYING && q.state != AL_PAUSED) q.clip.reset();
        for (auto& v : al_->pool)
            if (al_->VoiceState(v.source) != AL_PLAYING) v.clip.reset();
        return;
    }
    al_->Use();
    std::vector<ALint> inUse;
    // Notes the buffers of playing and paused voices and detaches the rest, since an attached
    // buffer cannot be deleted.
    auto scan = [&](ALuint s) {
        if (al_->streams.count(s)) return;  // its buffers are its own
        if (Backend::StateOf(s) == AL_PLAYING || Backend::StateOf(s) == AL_PAUSED) {
            ALint b = 0;
            alGetSourcei(s, AL_BUFFER, &b);
            inUse.push_back(b);
        } else {
            alSourcei(s, AL_BUFFER, 0);
        }
    };
    for (auto& v : al_->pool) {
        scan(v.source);
        if (Backend::StateOf(v.source) != AL_PLAYING) v.clip.reset();
    }
    for (ALuint s : al_->own) scan(s);
    for (auto it = al_->uploads.begin(); it != al_->uploads.end();) {
        bool used = std::find(inUse.begin(), inUse.end(), ALint(it->second.buffer)) != inUse.end();
        // A count of 1 means that only the upload map holds the clip. The list is needed as well,
        // because a voice from CreateVoice plays a buffer without holding its clip.
        if (!used && it->second.clip.use_count() == 1) {
            alDeleteBuffers(1, &it->second.buffer);
            // Erasing also drops the last reference to the clip, and the returned iterator keeps
            // the walk valid.
            it = al_->uploads.erase(it);
        } else {
            ++it;
        }
    }
}

size_t AudioDevice::uploadedClips() const { return al_->uploads.size(); }

// Stores the values as clamped for the voice, so a gain of 1.5 is recorded as 1, and discards the
// oldest entries beyond the limit.
void AudioDevice::Remember(const AudioClip& clip, const VoiceSettings& s, bool oneShot, uint64_t owner) {
    recent_.push_back({clip.path(), Clamp01(s.gain), ClampPitch(s.pitch), s.loop, oneShot, owner});
    while (recent_.size() > kRecentPlays) recent_.pop_front();
}

} // namespace ct
