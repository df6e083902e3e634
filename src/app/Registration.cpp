#include "app/Registration.h"

#include "enemies/Components.h"
#include "level/Components.h"
#include "mechanisms/Components.h"
#include "menus/Components.h"
#include "pickups/Components.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioAssets.h"
#include "platform/core/CoreAssets.h"
#include "platform/core/CoreComponents.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/render/Components.h"
#include "platform/render/InstallRender.h"
#include "platform/services/Components.h"
#include "platform/ui/Components.h"
#include "player/Components.h"
#include "presentation/Components.h"
#include "services/Components.h"

namespace ct {

void RegisterAllAssets(AssetDatabase& assets) {
    // The render and interface layers' loaders come with InstallRender and InstallUI.
    RegisterCoreAssets(assets);
    RegisterAnimAssets(assets);
    RegisterAudioAssets(assets);
}

void RegisterEngineComponents(TypeRegistry& types) {
    // Core first: every behaviour class names "Behaviour" as its base.
    RegisterCoreComponents(types);
    RegisterPhysicsComponents(types);
    RegisterRenderComponents(types);
    RegisterAnimComponents(types);
    RegisterUIComponents(types);
    RegisterAudioComponents(types);
    RegisterServicesPlatformComponents(types);
}

void RegisterGameComponents(TypeRegistry& types) {
    // One table per game folder (src/<folder>/Components.h), level first:
    // the other folders' classes may extend its classes.
    RegisterLevelComponents(types);
    RegisterPlayerComponents(types);
    RegisterPickupsComponents(types);
    RegisterEnemiesComponents(types);
    RegisterMechanismsComponents(types);
    RegisterPresentationComponents(types);
    RegisterMenusComponents(types);
    RegisterServicesComponents(types);
}

void InstallEngineLayers(Engine& engine, const CommandLine& options) {
    InstallPhysics(engine);

    GraphicsOptions graphics;
    graphics.headless = options.headless;
    graphics.fullscreen = options.fullscreen;
    if (options.width && options.height) {
        graphics.width = *options.width;
        graphics.height = *options.height;
    }
    // A landscape phone with a notch: iOS-like insets on both long sides and
    // the home-indicator strip at the bottom, in pixels of the 1280 x 720 screen.
    if (options.notch) graphics.safeInsets = {80, 80, 0, 40};
    // Without a window the game still runs, drawing nothing; InstallRender logs why.
    InstallRender(engine, graphics);
    // Input reads the screen size from Graphics, so it comes after it.
    InstallUI(engine);

    AudioOptions audio;
    // Headless runs mix on demand with the frames: no device, and sound repeats exactly.
    // Nobody hears that mix, so every sound plays as silence of its length,
    // undecoded and unmixed; the lowest rate OpenAL renders keeps the pieces the
    // voices move on by as they were (a sound ends at its time to an eighth of a
    // millisecond).
    audio.backend = options.headless ? AudioBackend::Loopback : AudioBackend::Auto;
    audio.silentMix = options.headless;
    if (options.headless) audio.sampleRate = 8000;
    InstallAudio(engine, audio);
}

} // namespace ct
