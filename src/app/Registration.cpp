#include "app/Registration.h"

#include "platform/core/CoreAssets.h"
#include "platform/core/Engine.h"

namespace ct {

void RegisterAllAssets(AssetDatabase& assets) {
    RegisterCoreAssets(assets);
}

void RegisterEngineComponents(TypeRegistry& types) {
    (void)types;
}

void RegisterGameComponents(TypeRegistry& types) {
    // Each game folder adds its table here: Register<Folder>Components(types)
    // from src/<folder>/Components.h.
    (void)types;
}

void InstallEngineLayers(Engine& engine, const CommandLine& options) {
    (void)engine;
    (void)options;
}

} // namespace ct
