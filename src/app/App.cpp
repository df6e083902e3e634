/*
 * Carries a run of the game binary from argument list to exit status. Main parses the options,
 * then Boot and LoadStartScene run in that order, and Run hands control to a script, the console
 * or the engine's own loop. Both start-up steps report failure through one shared error text,
 * which Main turns into a log line and, for automated runs, a JSON answer. The engine takes
 * ownership of the saved-data store during Boot, so the store pointer kept here is only borrowed.
 */
#include "app/App.h"

#include <cstdlib>
#include <fstream>
#include <iostream>

#include "app/Console.h"
#include "app/Registration.h"
#include "app/StatsLog.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneReader.h"
#include "platform/core/SystemLanguage.h"
#include "platform/store/SavedData.h"
#include "platform/store/Store.h"

namespace ct {

App::App(CommandLine options, std::vector<std::string> assetRoots)
    : options_(std::move(options)), assetRoots_(std::move(assetRoots)) {}

App::~App() {
    // The console reads the engine; the engine frees its scene before its store.
    console_.reset();
    engine_.reset();
}

// Empty pieces between colons are dropped: "a::b" yields "a" and "b". The last piece has no colon
// after it, so the end of the text stands in for one; start then lands one past the size, which
// ends the loop.
std::vector<std::string> App::DefaultAssetRoots() {
    const char* env = std::getenv("CT_ASSETS");
    if (!env || !*env) return {CT_BUILD_ASSET_DIR, CT_ASSET_DIR};
    std::vector<std::string> roots;
    std::string all = env;
    size_t start = 0;
    while (start <= all.size()) {
        size_t colon = all.find(':', start);
        if (colon == std::string::npos) colon = all.size();
        if (colon > start) roots.push_back(all.substr(start, colon - start));
        start = colon + 1;
    }
    return roots;
}

bool App::Boot(std::string& error) {
    // The final argument 1 overwrites values the user may have exported. This has to come before
    // the Engine and its layers are created, since the drivers are picked from the environment.
    if (options_.headless) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
    }

    EngineOptions eo;
    eo.assetRoots = assetRoots_;
    eo.headless = options_.headless;
    if (options_.seed) eo.seed = *options_.seed;
    eo.systemLanguage = SystemLanguage::Resolve(options_.language);
    engine_ = std::make_unique<Engine>(std::move(eo));
    // The command line's cap holds even when a scene sets its own.
    if (options_.framesPerSecond) engine_->time().LockTargetFrameRate(*options_.framesPerSecond);

    std::string savePath = options_.savePath.empty() ? Store::DefaultPath() : options_.savePath;
    // The store opens into a local pointer first, so a failure leaves store_ null and the error
    // can name the path.
    std::unique_ptr<Store> store = Store::Open(savePath);
    if (!store) {
        error = "cannot open the saved data at " + savePath;
        return false;
    }
    store_ = &SavedData::Install(*engine_, std::move(store));
    // From here on every log line reaches the console's `log`.
    if (options_.automated()) console_ = std::make_unique<Console>(*engine_, store_);

    std::string text;
    // A missing project.json is only worth a warning, but one that exists and can't be read or
    // parsed stops the start-up.
    if (engine_->assets().Resolve("project.json").empty()) {
        Log::Warning("no project.json under the asset roots: default layers, no build list");
    } else if (!engine_->assets().ReadText("project.json", text, error) ||
               !engine_->project().Parse(text, engine_->assets().Resolve("project.json"), error)) {
        return false;
    }

    RegisterAllAssets(engine_->assets());
    // Registration reports bad tables by throwing; the catch turns that into Boot's usual false
    // with an error text.
    try {
        RegisterEngineComponents(engine_->types());
        RegisterGameComponents(engine_->types());
    } catch (const std::exception& e) {
        error = std::string("component tables: ") + e.what();
        return false;
    }
    InstallEngineLayers(*engine_, options_);
    if (options_.stats) engine_->AddService(std::make_unique<StatsLog>());
    // A tester reads what was heard from the log.
    if (AudioDevice* audio = engine_->Service<AudioDevice>(); audio && options_.automated()) audio->SetLogOneShots(true);
    // A console run in a window shows its frames at the pace they are meant to
    // have; headless ones run as fast as they can.
    if (options_.automated() && !options_.headless) engine_->SetPacing(true);
    engine_->SetSceneFactory(std::make_unique<SceneReader>());
    return true;
}

bool App::LoadStartScene(std::string& error) {
    std::string scene = options_.scene.empty() ? engine_->project().startScene() : options_.scene;
    if (scene.empty()) {
        Log::Warning("no start scene: the project names none and --scene was not given");
        return true;
    }
    return engine_->LoadSceneNow(scene, error);
}

// Needs a successful Boot: console_ is dereferenced without a test, and Boot creates it for
// exactly the runs that reach it here. The console's count of failures is reduced to 0 or 1
// because an exit status keeps only its low 8 bits, so 256 failures would otherwise read as
// success.
int App::Run() {
    if (!options_.scriptPath.empty()) return RunScript();
    if (options_.console) return console_->Run(std::cin, std::cout) == 0 ? 0 : 1;
    engine_->Run();
    return 0;
}

int App::RunScript() {
    std::ifstream in(options_.scriptPath);
    if (!in) {
        std::cerr << "cannot read script " << options_.scriptPath << "\n";
        return 1;
    }
    return console_->Run(in, std::cout) == 0 ? 0 : 1;
}

int App::Main(int argc, const char* const* argv) {
    CommandLine options;
    std::string error;
    if (!CommandLine::Parse(argc, argv, options, error)) {
        std::cerr << "crystal-trail: " << error << "\n" << CommandLine::Usage();
        return 2;
    }
    // Looked at only after the whole line has parsed, so --help beside an unknown option still
    // ends with status 2.
    if (options.help) {
        std::cout << CommandLine::Usage();
        return 0;
    }
    // The options are copied, not moved, because the failure branch below still asks them whether
    // the run is automated.
    App app(options);
    if (!app.Boot(error) || !app.LoadStartScene(error)) {
        Log::Error(error);
        // A script's reader expects an answer on standard output, not only a log line.
        if (options.automated()) std::cout << Console::Format({{"ok", false}, {"error", error}}) << "\n";
        return 1;
    }
    return app.Run();
}

} // namespace ct
