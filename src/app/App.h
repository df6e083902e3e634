#pragma once
// App: start-up of the game binary, kept out of main() so that tests can drive it.
//
//   App app(options);
//   if (!app.Boot(error) || !app.LoadStartScene(error)) ...   // message, exit 1
//   return app.Run();
//
// Boot builds the Engine (asset roots, seed, language), opens the saved-data
// store and hands it to the engine (SavedData), reads assets/project.json, registers every asset loader and component
// table, installs the engine layers and the scene reader. With --script or
// --console it also makes the Console, which captures the log from then on.
//
// Asset roots, first match wins: $CT_ASSETS when set (folders separated by ':'),
// else the build's generated assets, then the source assets/ folder.
//
// Headless runs set SDL_VIDEODRIVER=dummy, SDL_AUDIODRIVER=dummy and
// ALSOFT_DRIVERS=null before any layer starts, so no window or sound device opens.
//
// Exit status of Run(): 0, or 1 when a script or console command failed or the
// game could not start.
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace ct {

class Engine;
class Store;
class Console;

class App {
public:
    explicit App(CommandLine options, std::vector<std::string> assetRoots = DefaultAssetRoots());
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    static std::vector<std::string> DefaultAssetRoots();

    /// Everything up to the first scene; false with `error` when the game cannot start.
    bool Boot(std::string& error);
    /// Loads --scene, else the project's start scene. With neither the game starts
    /// without a scene (a warning): a script can still `load` one.
    bool LoadStartScene(std::string& error);
    /// The real loop, or the console for --script / --console. Returns the exit status.
    int Run();

    /// The whole start-up for main(): parse, boot, load, run.
    static int Main(int argc, const char* const* argv);

    const CommandLine& options() const { return options_; }
    Engine& engine() const { return *engine_; }
    /// Null before Boot. The engine owns it (SavedData), so game code reaches the same store.
    Store* store() const { return store_; }
    /// Null unless the run is automated (--script or --console).
    Console* console() const { return console_.get(); }

private:
    int RunScript();

    CommandLine options_;
    std::vector<std::string> assetRoots_;
    std::unique_ptr<Engine> engine_;
    Store* store_ = nullptr;
    std::unique_ptr<Console> console_;
};

} // namespace ct
