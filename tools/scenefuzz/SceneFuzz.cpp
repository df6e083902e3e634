/*
 * Boots one headless App per process and feeds it inputs through a file in a scratch folder. Each
 * input is loaded as a scene, then, if it parses to a JSON object, spawned as a prefab. Both
 * public functions reach the same Harness, and whichever is called first boots the game.
 */
#include "SceneFuzz.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"

namespace fs = std::filesystem;

namespace ct::fuzz {

namespace {

class Harness {
public:
    Harness() {
        Log::SetEcho(false);
        fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        // The process id keeps parallel runs from overwriting each other's input.
        folder_ = base / ("ct-scenefuzz-" + std::to_string(getpid()));
        fs::create_directories(folder_ / "scenes");
        CommandLine options;
        options.headless = true;
        options.seed = 1;
        options.savePath = (folder_ / "save.db").string();
        app_ = std::make_unique<App>(options, std::vector<std::string>{folder_.string(), CT_BUILD_ASSET_DIR, CT_ASSET_DIR});
        std::string error;
        if (!app_->Boot(error)) {
            Log::SetEcho(true);
            Log::Error("scenefuzz: the game does not boot: " + error);
            std::abort();
        }
    }
    ~Harness() {
        // The App goes first, because its save file lies in the folder removed next. An abort
        // skips this destructor, which is why the last input is still there afterwards.
        app_.reset();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    std::string InputPath() const { return (folder_ / "scenes" / "FuzzInput.json").string(); }

    void Run(const uint8_t* data, size_t size) {
        Engine& engine = app_->engine();
        std::string text(reinterpret_cast<const char*>(data), size);
        {
            // The inner scope closes the stream, so the bytes are written out before the scene is
            // loaded by name.
            std::ofstream out(folder_ / "scenes" / "FuzzInput.json", std::ios::binary | std::ios::trunc);
            out << text;
        }
        std::string error;
        if (engine.LoadSceneNow("FuzzInput", error)) Play(engine);

        // The same reading as a prefab file gets (the scene load above already
        // reported anything it refused).
        nlohmann::json doc;
        if (!ParseJsonText(text, "FuzzInput.json", doc, error) || !doc.is_object()) return;
        Scene& scene = engine.NewEmptyScene();
        // `doc` is moved from here on and must not be read again.
        auto prefab = std::make_shared<const Prefab>(std::move(doc));
        if (scene.Spawn(Template(prefab), {0, 0, 0})) Play(engine);
        engine.NewEmptyScene();
    }

private:
    static void Play(Engine& engine) {
        for (int i = 0; i < 3; ++i) engine.Frame(1.f / 60.f);
    }

    fs::path folder_;
    std::unique_ptr<App> app_;
};

Harness& TheHarness() {
    // Built on the first call and reused, as booting for every input would be slow.
    static Harness harness;
    return harness;
}

} // namespace

std::string LastInputPath() { return TheHarness().InputPath(); }

void ReadSceneBytes(const uint8_t* data, size_t size) {
    // Fetched outside the try, so that an exception while booting is not reported as one from the
    // reader.
    Harness& harness = TheHarness();
    try {
        harness.Run(data, size);
    } catch (const std::exception& e) {
        // The reader reports bad data by message; an escaping exception is a finding too.
        Log::SetEcho(true);
        Log::Error(std::string("scenefuzz: exception escaped the reader: ") + e.what());
        std::abort();
    }
}

} // namespace ct::fuzz
