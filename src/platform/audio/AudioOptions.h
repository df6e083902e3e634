#pragma once
// AudioOptions: how InstallAudio opens the sound device.
#include <string>

namespace ct {

enum class AudioBackend {
    /// The system's default output; a headless engine gets Loopback instead.
    Auto,
    /// The system's default output device.
    Device,
    /// OpenAL Soft's "null" backend: plays in real time into nothing. The choice of
    /// backend is read once per process, when the first device opens, so this only
    /// takes effect if no device was opened before.
    Null,
    /// No output device: the mix is rendered on demand, by the engine's frames
    /// (see renderWithFrames) or by AudioDevice::RenderSamples. Sounds then advance
    /// exactly with the frames' real time, so headless runs repeat exactly.
    Loopback,
};

struct AudioOptions {
    AudioBackend backend = AudioBackend::Auto;
    /// Mixing rate in Hz (loopback) or the rate asked of the device.
    int sampleRate = 44100;
    /// AL sources kept for one-shots; the oldest is cut when all are busy.
    int oneShotVoices = 32;
    /// Loopback: every frame mixes its real (unscaled) frame time of sound. Off,
    /// sound advances only through RenderSamples.
    bool renderWithFrames = true;
    /// Loopback: also writes the mix to this 16-bit stereo WAV file (empty: no file).
    std::string recordPath;
    /// Loopback without a recordPath, for a mix nobody hears (a headless game):
    /// nothing is decoded, uploaded nor mixed. Every voice (music, one-shots,
    /// sources' own) keeps time by itself and starts, loops, pauses and ends when
    /// the sound would have; the mix is silence made without OpenAL.
    bool silentMix = false;
};

} // namespace ct
