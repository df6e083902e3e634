#pragma once
// SceneReader: the scene factory that reads scene and prefab files.
//
// File format (assets/scenes/<Name>.json; prefabs under assets/prefabs/ use the
// same format and their first object is the root):
//
//   {"objects": [
//     {"id": "gm", "name": "GameManager", "tag": "Untagged", "layer": 0 or "Player",
//      "active": true, "parent": "<id>",
//      "transform": {"position": [x, y, z], "rotation": [x, y, z, w] or {"euler": [x, y, z]},
//                    "scale": [x, y, z]},
//      "components": [{"type": "GameManager", "enabled": true,
//                      "fields": {"timeToEnd": 100, "spawnPosition": {"ref": "spawn", "component": "Transform"}}}]},
//     {"id": "p1", "prefab": "prefabs/Saw.json", "name": "Saw 1", "parent": ..., "transform": ...,
//      "active": ..., "components": [...],
//      "overrides": [{"path": "" or "Child/Sub", "component": "Saw", "index": 0, "enabled": true,
//                     "fields": {...}}]}
//   ]}
//
// - Every key is optional but "objects" and, on a component, "type". Unknown keys
//   are errors (a misspelling would otherwise be silently ignored); keys that
//   start with "_" are notes and skipped.
// - Transform values are local (relative to the parent). A prefab instance keeps
//   the prefab root's values for whatever its own "transform" leaves out.
// - References name ids: {"ref": "saw3"}. Inside an instance "p1" the prefab's own
//   objects are "p1/<their id>" (nested instances: "p1/inner/blade"); a prefab's
//   own references reach only its own objects. Overrides pick their object by the
//   child names under the instance root ("Child/Sub"), their component by type
//   ("index" picks among several of one type) and take references in the
//   file's ids.
// - Field values are in the forms of Codec.h.
// - A component entry of type "Transform" sets reflected fields of the object's
//   own Transform.
// A bad file fails with the file, the object (name and id) and the field:
//   assets/scenes/Level_0.json: object "Saw 3" (id saw3): Saw.speeed: no such field
// Malformed JSON names the line and column.
#include "platform/core/SceneFactory.h"

namespace ct {

class SceneReader : public SceneFactory {
public:
    /// Reads "scenes/<name>.json" from the engine's asset roots.
    bool BuildScene(Scene& scene, const std::string& name, std::string& error) override;
    /// On failure, the objects built so far are destroyed (they never got a hook).
    GameObject* BuildPrefab(Scene& scene, const Prefab& prefab, std::string& error) override;
    GameObject* Clone(Scene& scene, const GameObject& original) override;
};

} // namespace ct
