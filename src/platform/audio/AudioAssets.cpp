/*
 * Connects sound to the engine: it registers the clip loader and the AudioSource component, and
 * opens an audio device that becomes an engine service. The loader chooses the decoder from the
 * file's first bytes, and InstallAudio falls back to a loopback device when the wanted output
 * cannot be opened.
 */
#include "platform/audio/AudioAssets.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AssetDatabase.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace ct {

namespace {
std::shared_ptr<Asset> LoadClip(AssetDatabase& assets, const std::string& path, std::string& error) {
    std::string bytes;
    if (!assets.ReadText(path, bytes, error)) {
        // Music used to be WAV: an old reference still finds the Ogg file, and says so.
        const std::string wav = ".wav";
        // The size test comes first because the subtraction after it would wrap round for a path
        // shorter than the suffix.
        if (path.size() < wav.size() || path.compare(path.size() - wav.size(), wav.size(), wav) != 0) return nullptr;
        std::string ogg = path.substr(0, path.size() - wav.size()) + ".ogg";
        // Kept apart so that, if the Ogg file is missing too, the caller sees the error about the
        // path it asked for.
        std::string again;
        if (!assets.ReadText(ogg, bytes, again)) return nullptr;
        Log::Warning("audio: \"" + path + "\" is now \"" + ogg + "\"; update the reference");
        error.clear();
        return AudioClip::FromOgg(std::move(bytes), assets.DisplayPath(ogg), error);
    }
    // By content, not by name: an Ogg file starts "OggS".
    if (bytes.compare(0, 4, "OggS") == 0) return AudioClip::FromOgg(std::move(bytes), assets.DisplayPath(path), error);
    // Whatever does not start as Ogg is tried as WAV, so unknown content fails with the WAV
    // parser's message.
    return AudioClip::FromWav(bytes, assets.DisplayPath(path), error);
}
} // namespace

void RegisterAudioAssets(AssetDatabase& assets) { assets.RegisterLoader<AudioClip>(LoadClip); }

void RegisterAudioComponents(TypeRegistry& types) { types.Register<AudioSource>("AudioSource"); }

AudioDevice* InstallAudio(Engine& engine, AudioOptions options) {
    if (options.backend == AudioBackend::Auto)
        options.backend = engine.options().headless ? AudioBackend::Loopback : AudioBackend::Device;
    std::string error;
    std::unique_ptr<AudioDevice> device = AudioDevice::Open(options, error);
    if (!device && options.backend != AudioBackend::Loopback) {
        Log::Warning(error + "; the game runs without sound");
        options.backend = AudioBackend::Loopback;
        // Without a record path the fallback writes no recording, and a requested silent mix stays
        // in force.
        options.recordPath.clear();
        device = AudioDevice::Open(options, error);
    }
    if (!device) {
        Log::Error(error);
        return nullptr;
    }
    // Taken before the move, because the engine owns the device afterwards; the caller must not
    // delete the returned pointer.
    AudioDevice* raw = device.get();
    engine.AddService(std::move(device));
    return raw;
}

} // namespace ct
