/*
 * Builds and fills engines for tests, searches recorded hook calls and manages a temporary folder.
 * MakeBareEngine registers only core types and assets; a caller wanting the game's layers, tags
 * and components adds them with LoadGameProject and RegisterEverything.
 */
#include "support/TestEngine.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Registration.h"

#include "platform/core/CoreAssets.h"
#include "platform/core/CoreComponents.h"
#include "platform/core/SceneReader.h"

namespace ct::test {

std::unique_ptr<Engine> MakeBareEngine() {
    EngineOptions o;
    o.headless = true;
    o.seed = 1;
    o.assetRoots = {CT_BUILD_ASSET_DIR, CT_ASSET_DIR};
    auto engine = std::make_unique<Engine>(o);
    RegisterCoreComponents(engine->types());
    RegisterCoreAssets(engine->assets());
    engine->SetSceneFactory(std::make_unique<SceneReader>());
    return engine;
}

bool LoadGameProject(Engine& engine, std::string& error) {
    std::ifstream file(std::string(CT_ASSET_DIR) + "/project.json");
    if (!file) {
        error = "assets/project.json: cannot be read";
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    return engine.project().Parse(text.str(), "project.json", error);
}

void RegisterEverything(Engine& engine) {
    RegisterEngineComponents(engine.types());
    RegisterGameComponents(engine.types());
}

bool HookLog::Has(const std::string& s) const { return IndexOf(s) >= 0; }

// With calls {"a:x", "b:x"}, "b:x" gives 1 and "c:x" gives -1. Duplicates give the earliest
// position, so comparing two indexes compares first occurrences.
int HookLog::IndexOf(const std::string& s) const {
    auto it = std::find(calls.begin(), calls.end(), s);
    return it == calls.end() ? -1 : int(it - calls.begin());
}

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "ct-test-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    char* made = mkdtemp(buf.data());
    path_ = made ? made : tmpl;
}

TempDir::~TempDir() {
    // The error_code overload reports a failed removal here instead of throwing out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

} // namespace ct::test
