#pragma once
// SceneFileBuilder: turns the object list of a scene or prefab file into objects
// of a scene. SceneReader uses it; one builder serves one build.
//
// The build goes in passes so that order in the file does not matter: create
// every object and component (prefab instances included), then parents, then
// tags, layers and transforms, then field values (references resolve across the
// whole file), then the active flags. Creation hooks are not run here: the
// caller holds the scene in its building state and runs them afterwards.
//
// Ids: every object may have an "id" that references name. Inside a prefab
// instance with id "p1", the prefab's own objects are "p1/<their id>" from the
// file's point of view ("p1/blade"); nested instances add a level
// ("p1/inner/blade"). A prefab's own references only reach its own objects.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

namespace ct {

class Scene;
class GameObject;
class Component;
class Prefab;

class SceneFileBuilder {
public:
    using Json = nlohmann::json;

    explicit SceneFileBuilder(Scene& scene);

    /// Builds the objects of `doc` ({"objects": [...]}, read from `file`, which
    /// messages name). False with `error` naming the file, the object and the field.
    /// With `asPrefab`, the first object must be the only root.
    bool Build(const Json& doc, const std::string& file, bool asPrefab, std::string& error);

    /// The object built from the first entry (a prefab's root); null before a build.
    GameObject* first() const;
    /// Every object made so far, also after a failed build (the caller removes them).
    std::vector<GameObject*> created() const;

private:
    struct Source {
        std::string file;      // as messages name it
        std::string context;   // "; in prefab instance ... of ..." for prefab contents
        std::shared_ptr<const Prefab> prefab;  // keeps the data the entries point into
    };
    struct Entry {
        const Json* data = nullptr;
        GameObject* object = nullptr;
        std::string localId;   // as written in its own file
        std::string scope;     // prefix of the ids its references use
        int source = 0;
        bool instance = false; // a prefab instance: `object` is the prefab's root
        bool prefabRoot = false;
        bool inPrefab = false;
        std::vector<Component*> components;  // parallel to data["components"]
    };

    void CreateList(const Json& objects, const std::string& scope, int source, bool prefab, int depth);
    void CreateComponents(Entry& e);
    void SetParent(const Entry& e);
    void ApplySettings(const Entry& e);
    void ApplyFields(const Entry& e);
    void ApplyComponentFields(const Entry& e, Component& c, const Json& fields, const std::string& where);
    void ApplyOverrides(const Entry& e);
    GameObject* Lookup(const std::string& scope, const std::string& id) const;
    [[noreturn]] void Fail(const Entry& e, const std::string& message) const;
    std::string Where(const Entry& e) const;

    Scene& scene_;
    std::vector<Source> sources_;
    std::vector<Entry> entries_;
    std::unordered_map<std::string, GameObject*> ids_;
    std::vector<std::string> prefabStack_;
    std::vector<GameObject*> created_;

    friend class SceneFileContext;
};

} // namespace ct
