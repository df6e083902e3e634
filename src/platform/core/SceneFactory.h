#pragma once
// SceneFactory: builds scenes and prefab copies from data, and copies objects.
// The scene-file reader implements it; the engine holds one.
//
// None of these runs a hook. BuildPrefab and Clone hold the scene in its building
// state while they work (they nest inside a caller's); the caller places the
// returned root and then runs its creation hooks, as Scene::Spawn does. On
// failure BuildPrefab destroys what it had made, so none of it ever goes live.
#include <string>

namespace ct {

class Scene;
class GameObject;
class Prefab;

class SceneFactory {
public:
    virtual ~SceneFactory() = default;
    /// Fills `scene` with the objects of the scene named `name`. On failure returns
    /// false with a message naming the file, the object and the field.
    virtual bool BuildScene(Scene& scene, const std::string& name, std::string& error) = 0;
    /// Builds a copy of a prefab into `scene` as a root object; null with `error` on failure.
    virtual GameObject* BuildPrefab(Scene& scene, const Prefab& prefab, std::string& error) = 0;
    /// Copies an object and its subtree; references inside the copy point into the copy.
    virtual GameObject* Clone(Scene& scene, const GameObject& original) = 0;
};

} // namespace ct
