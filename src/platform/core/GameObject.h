#pragma once
// GameObject: a named thing in a scene with a Transform and components.
//
// The scene owns its objects; an object owns its components. Hiding an object
// (SetActive(false)) hides its whole subtree: no hooks run there, colliders and
// sprites are off, and its routines end.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/Object.h"

namespace ct {

class Component;
class Transform;
class Scene;
class Engine;

class GameObject : public Object {
public:
    std::string name;

    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    Transform& transform() const { return *transform_; }
    Scene& scene() const { return *scene_; }
    Engine& engine() const;

    const std::string& tag() const { return tag_; }
    /// Tags are named in the project; an unknown tag is logged but kept.
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    /// Physics layer 0..31 (names in the project).
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Shows or hides the object and its subtree. Showing a never-shown object runs
    /// its creation hooks now.
    void SetActive(bool active);

    /// True once Destroy was called on it or an ancestor; it is freed at the end of the frame.
    bool destroyed() const { return destroyed_; }

    /// On a root object: the Scene::structureVersion() of the last change in its
    /// tree (objects, components or parents); new objects get a fresh one.
    uint64_t treeStamp() const { return treeStamp_; }

    /// Adds a component of a registered or plain C++ type. When the object is live,
    /// the component's OnCreate runs at once.
    template <class T> T* AddComponent();
    Component* AddComponent(std::unique_ptr<Component> c);

    /// The first component that is a T. The answer (found or not) is remembered
    /// until a component is added or removed, so asking every frame is cheap;
    /// GetComponents of an object with none or one T is as cheap.
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    /// By registered type name (or a base type's name).
    Component* GetComponent(std::string_view typeName) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Hierarchy shortcuts (the same as going through transform()).
    int ChildCount() const;
    GameObject& Child(int i) const;
    GameObject* Parent() const;

    /// Engine bookkeeping.
    void MarkDestroyed() { destroyed_ = true; }
    /// Frees one component now (the scene does this at the end of the frame).
    void RemoveComponent(Component* c);
    void RefreshActiveInHierarchy();

private:
    // One remembered GetComponent<T> answer: the T* (null when there is none),
    // and whether another T follows it.
    struct Lookup {
        const std::type_info* type;
        void* found;
        bool more;
    };
    template <class T> const Lookup& Find() const;

    Scene* scene_;
    Transform* transform_;
    std::vector<std::unique_ptr<Component>> components_;
    mutable std::vector<Lookup> lookups_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    uint64_t treeStamp_ = 0;

    friend class Scene;
};

} // namespace ct

namespace ct {

template <class T> T* GameObject::AddComponent() {
    return static_cast<T*>(AddComponent(std::make_unique<T>()));
}

template <class T> const GameObject::Lookup& GameObject::Find() const {
    // A type test by dynamic_cast compares type names as strings; a remembered
    // answer costs a pointer comparison.
    const std::type_info* type = &typeid(T);
    for (const Lookup& l : lookups_)
        if (l.type == type) return l;
    Lookup l{type, nullptr, false};
    for (const auto& c : components_)
        if (T* t = dynamic_cast<T*>(c.get())) {
            if (l.found) {
                l.more = true;
                break;
            }
            l.found = t;
        }
    lookups_.push_back(l);
    return lookups_.back();
}

template <class T> T* GameObject::GetComponent() const { return static_cast<T*>(Find<T>().found); }

template <class T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    const Lookup& l = Find<T>();
    if (!l.found) return out;
    if (!l.more) {
        out.push_back(static_cast<T*>(l.found));
        return out;
    }
    for (const auto& c : components_)
        if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (int i = 0, n = ChildCount(); i < n; ++i)
        if (T* t = Child(i).GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (int i = 0, n = ChildCount(); i < n; ++i)
        for (T* t : Child(i).GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T> T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->Parent())
        if (T* c = o->GetComponent<T>()) return c;
    return nullptr;
}

} // namespace ct

// Most users of GameObject also use its Transform.
#include "platform/core/Transform.h"
