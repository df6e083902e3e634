#include "platform/core/SceneReader.h"

#include "platform/core/Engine.h"
#include "platform/core/JsonText.h"
#include "platform/core/ObjectCopier.h"
#include "platform/core/Prefab.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneFileBuilder.h"

namespace ct {

namespace {
/// Holds the scene in its building state for the scope, so that nothing built
/// here runs a hook before every field is set.
struct BuildingScope {
    explicit BuildingScope(Scene& s) : scene(s) { scene.BeginBuilding(); }
    ~BuildingScope() { scene.FinishBuilding(); }
    Scene& scene;
};
} // namespace

bool SceneReader::BuildScene(Scene& scene, const std::string& name, std::string& error) {
    AssetDatabase& assets = scene.engine().assets();
    const std::string path = "scenes/" + name + ".json";
    const std::string file = assets.DisplayPath(path);
    std::string text;
    if (!assets.ReadText(path, text, error)) {
        error = file + ": no such scene";
        return false;
    }
    nlohmann::json doc;
    if (!ParseJsonText(text, file, doc, error)) return false;
    BuildingScope building(scene);
    SceneFileBuilder builder(scene);
    // On failure the engine discards the whole scene.
    return builder.Build(doc, file, false, error);
}

GameObject* SceneReader::BuildPrefab(Scene& scene, const Prefab& prefab, std::string& error) {
    BuildingScope building(scene);
    SceneFileBuilder builder(scene);
    const std::string file = scene.engine().assets().DisplayPath(prefab.path());
    if (builder.Build(prefab.data(), file, true, error)) return builder.first();
    for (GameObject* o : builder.created()) scene.Destroy(o);
    return nullptr;
}

GameObject* SceneReader::Clone(Scene& scene, const GameObject& original) {
    BuildingScope building(scene);
    return ObjectCopier::Copy(scene, original);
}

} // namespace ct
