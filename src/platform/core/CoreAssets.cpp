/*
 * Registers a loader that reads a prefab's text, parses it as JSON and checks its outline; each
 * failure yields null with a message in `error`.
 */
#include "platform/core/CoreAssets.h"

#include "platform/core/AssetDatabase.h"
#include "platform/core/JsonText.h"
#include "platform/core/Prefab.h"

namespace ct {

namespace {
std::shared_ptr<Asset> LoadPrefab(AssetDatabase& assets, const std::string& path, std::string& error) {
    std::string text;
    if (!assets.ReadText(path, text, error)) return nullptr;
    const std::string file = assets.DisplayPath(path);
    nlohmann::json data;
    if (!ParseJsonText(text, file, data, error)) return nullptr;
    // The tests run left to right, so "objects" is only indexed once it is known to exist;
    // {"objects": []} parses but is refused.
    if (!data.is_object() || !data.contains("objects") || !data["objects"].is_array() || data["objects"].empty()) {
        error = file + ": a prefab needs a non-empty \"objects\" list (the first object is its root)";
        return nullptr;
    }
    return std::make_shared<Prefab>(std::move(data));
}
} // namespace

void RegisterCoreAssets(AssetDatabase& assets) { assets.RegisterLoader<Prefab>(LoadPrefab); }

} // namespace ct
