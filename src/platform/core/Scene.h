#pragma once
// Scene: the objects of one level or menu, and the per-scene systems.
//
// The scene owns its objects. Destroy() takes effect at the end of the frame:
// the object and its subtree get OnRemove and are freed, and every Ref to them
// becomes null. Walks over the objects go by index over the list as it was when
// the walk began, so spawns and destroys during a walk take effect after it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/SceneSystem.h"

namespace ct {

class Engine;
class Template;

class Scene {
public:
    Scene(Engine& engine, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return engine_; }
    const std::string& name() const { return name_; }
    /// Index in the project's build list, or -1 for a scene outside it (test fixtures).
    int buildIndex() const { return buildIndex_; }

    /// Makes a new empty object (with a Transform). While the scene is being built
    /// its creation hooks wait for FinishBuilding(); later they run when the
    /// object is live, that is at once for an active root.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);

    /// A copy of a template (a prefab file or an object of this scene) at a
    /// position and rotation, as a root object; its creation hooks run now.
    GameObject* Spawn(const Template& tmpl, Vector3 position, Quaternion rotation = {});
    /// A copy of an object of this scene (with its subtree), references inside the
    /// copy pointing into the copy.
    GameObject* Spawn(const GameObject& original, Vector3 position, Quaternion rotation = {});

    /// Destroys the object and its subtree at the end of this frame, or after `delay`
    /// seconds of scaled time.
    void Destroy(GameObject* object, float delay = 0);
    /// Removes one component at the end of this frame.
    void Destroy(Component* component);

    /// First root object with this name, or an object by path "Root/Child/Grandchild".
    GameObject* Find(std::string_view path) const;
    /// Every object with this tag that is active in the hierarchy.
    std::vector<GameObject*> FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> RootObjects() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    /// The "Root/Child" path of an object, as Find() takes it.
    static std::string PathOf(const GameObject& o);

    template <class T> T* FindComponent() const;
    template <class T> std::vector<T*> FindComponents() const;

    /// Raised whenever an object or a component is added or removed, or an object
    /// moves to another parent. Systems that keep lists of components rebuild them
    /// when it changes; showing, hiding, enabling and destroying (until the object
    /// is freed) do not raise it, so such lists still check each entry's IsLive().
    /// The root object of the change gets the new value as its treeStamp(), so a
    /// list kept per root tree can tell which trees changed.
    uint64_t structureVersion() const { return structureVersion_; }
    /// Engine bookkeeping: something in the tree of `where` changed.
    void StructureChanged(GameObject& where);
    /// Raised whenever an object is shown or hidden in the hierarchy.
    uint64_t activityVersion() const { return activityVersion_; }
    /// Engine bookkeeping: some object became live or hidden.
    void ActivityChanged() { ++activityVersion_; }

    // Systems of the engine layers.
    void AddSystem(std::unique_ptr<SceneSystem> system);
    template <class T> T* System() const;
    const std::vector<std::unique_ptr<SceneSystem>>& systems() const { return systems_; }

    // Lifecycle, driven by the engine.
    /// While building, adding components and showing objects run no hooks; the
    /// builder (scene load or spawn) runs the creation hooks once all fields are set.
    void BeginBuilding() { ++building_; }
    void FinishBuilding() { if (building_ > 0) --building_; }
    bool building() const { return building_ > 0; }
    /// Runs OnCreate for every not-yet-created component in the live part of the subtree.
    void RunCreation(GameObject& root);
    /// The same for every object, in scene order (after a scene load).
    void RunCreationAll();
    /// Something became live: the next start pass has work.
    void RequestStarts() { needsStarts_ = true; }
    /// Runs OnStart of every live component that has not started.
    void RunStarts();
    /// Calls `hook` on every live component of every object (walk over a snapshot).
    void ForEachLive(const std::function<void(Component&)>& hook);
    /// Calls OnFrame or OnPhysicsStep on every live component, exactly as
    /// ForEachLive would, but walks only the components that may have it: a list
    /// kept while the structure (structureVersion) holds, that drops components
    /// once their hook turned out to be the default (Component::LacksHook).
    void RunHook(Component::Hook hook);
    /// True when `c` is live, running its OnStart first if it has not started, as
    /// ForEachLive does before it calls a hook (for systems that keep their own lists).
    bool StartIfLive(Component& c);
    /// Frees objects and components destroyed this frame.
    void FlushDestroyed();
    /// Frees everything (scene change): OnRemove on every component, then free.
    void Unload();

private:
    // One component a hook walk visits, with its place in the scene.
    struct HookEntry {
        Component* component;
        GameObject* object;
        uint32_t objectIndex, componentIndex;
    };
    struct HookList {
        std::vector<HookEntry> entries;
        // The entries on objects that were live when activityVersion_ last read
        // viewActivity: a walk passes over hidden objects without looking at them.
        std::vector<uint32_t> view;
        uint64_t version = 0, viewActivity = 0;
        bool built = false, viewBuilt = false;
        bool stale = false;  // a listed component turned out to lack the hook
    };
    /// Makes the frame and (or) step lists again, in one pass over the objects.
    void RebuildHookLists(bool frame, bool step);
    void RebuildHookView(HookList& list);
    /// Runs the hook on entry `e` as the walk of ForEachLive would; false when the
    /// structure changed and the rest of the walk (up to object `n`) was done over
    /// the objects.
    bool VisitHookEntry(HookList& list, size_t e, Component::Hook hook, uint64_t version, size_t n);
    /// The walk of ForEachLive from component `i` of object `k` on, up to object `n`.
    void WalkFrom(size_t k, size_t i, size_t n, const std::function<void(Component&)>& hook);
    void Free(GameObject& root);
    void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) const;

    Engine& engine_;
    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<SceneSystem>> systems_;
    std::vector<Ref<GameObject>> pendingDestroy_;
    std::vector<Ref<Component>> pendingComponentDestroy_;
    int building_ = 0;
    bool needsStarts_ = false;
    uint64_t structureVersion_ = 0;
    uint64_t activityVersion_ = 0;
    HookList hookLists_[2];  // OnFrame, OnPhysicsStep

    friend class GameObject;
};

template <class T> T* Scene::FindComponent() const {
    for (const auto& o : objects_)
        if (o->activeInHierarchy())
            if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T> std::vector<T*> Scene::FindComponents() const {
    std::vector<T*> out;
    for (const auto& o : objects_)
        if (o->activeInHierarchy())
            for (T* t : o->GetComponents<T>()) out.push_back(t);
    return out;
}

template <class T> T* Scene::System() const {
    for (const auto& s : systems_)
        if (T* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
}

} // namespace ct
