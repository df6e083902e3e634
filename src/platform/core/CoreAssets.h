#pragma once
// The asset kinds of the core layer: prefabs (assets/prefabs/*.json).
//
// A prefab file is checked for its outline when loaded (valid JSON, an "objects"
// list whose first entry is the root); its contents are checked when it is built,
// with messages naming the file, the object and the field.
namespace ct {

class AssetDatabase;

/// Registers the Prefab loader. The engine's owner calls it once at start-up.
void RegisterCoreAssets(AssetDatabase& assets);

} // namespace ct
