/*
 * Holds an object's components, tag, layer and active state, and calls the lifecycle hooks that
 * follow from changing them. Components are owned in adding order with the Transform first, and
 * parent and children are reached through that Transform. Adding or removing a component clears
 * lookups_ and tells the scene. While the scene is building, active flags are still kept up to
 * date but no hooks run from here.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace ct {

GameObject::GameObject(Scene& scene, std::string n) : name(std::move(n)), scene_(&scene) {
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    // Marked created and started from the outset, so the creation pass in RefreshActiveInHierarchy
    // passes the Transform by.
    t->Attach(this);
    t->MarkCreated();
    t->MarkStarted();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Components go in reverse order of adding; the Transform last.
    while (!components_.empty()) {
        // Cleared on every turn, since a component's destructor may look up others and fill it
        // again.
        lookups_.clear();
        components_.pop_back();
    }
}

Engine& GameObject::engine() const { return scene_->engine(); }

void GameObject::SetTag(std::string tag) {
    // An unknown tag is only warned about and still set, whereas SetLayer keeps the old layer when
    // given one outside 0 to 31.
    if (tag != "Untagged" && !engine().project().HasTag(tag))
        Log::Warning("tag \"" + tag + "\" is not in the project (object \"" + name + "\")");
    tag_ = std::move(tag);
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Warning("layer " + std::to_string(layer) + " out of range on \"" + name + "\"");
        return;
    }
    layer_ = layer;
}

int GameObject::ChildCount() const { return transform_->childCount(); }
GameObject& GameObject::Child(int i) const { return transform_->GetChild(i)->gameObject(); }
GameObject* GameObject::Parent() const {
    Transform* p = transform_->parent();
    return p ? &p->gameObject() : nullptr;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->Attach(this);
    components_.push_back(std::move(c));
    lookups_.clear();
    scene_->StructureChanged(*this);
    // OnCreate runs before this returns, so whatever the caller sets on the result comes after it.
    // On a hidden object creation waits until RefreshActiveInHierarchy shows it.
    if (activeInHierarchy_ && !destroyed_ && !scene_->building()) {
        raw->MarkCreated();
        raw->OnCreate();
        scene_->needsStarts_ = true;
    }
    return raw;
}

void GameObject::RemoveComponent(Component* c) {
    if (c == transform_) return;
    // Forgotten before the component goes: its destructor may look up others.
    lookups_.clear();
    scene_->StructureChanged(*this);
    auto it = std::find_if(components_.begin(), components_.end(),
                           [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    if (it == components_.end()) return;
    // Taken out of the list before it is destroyed, so its destructor no longer finds it among the
    // components.
    std::unique_ptr<Component> gone = std::move(*it);
    components_.erase(it);
    gone.reset();
}

Component* GameObject::GetComponent(std::string_view typeName) const {
    const TypeRegistry& types = engine().types();
    for (const auto& c : components_) {
        const TypeInfo* t = types.Find(*c);
        if (t && t->IsA(std::string(typeName))) return c.get();
    }
    return nullptr;
}

void GameObject::SetActive(bool active) {
    // Under a hidden parent only activeSelf_ changes: Collect finds no difference in the hierarchy
    // state, and no hooks run.
    if (active == activeSelf_) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

namespace {
// Gathers only objects whose effective state changes, parents before children, and leaves the
// flags alone. If a parent is hidden while its child was already switched off, the child is in
// neither list.
void Collect(GameObject& o, bool parentActive, std::vector<GameObject*>& on, std::vector<GameObject*>& off) {
    bool now = parentActive && o.activeSelf();
    if (now != o.activeInHierarchy()) (now ? on : off).push_back(&o);
    for (int i = 0; i < o.ChildCount(); ++i) Collect(o.Child(i), now, on, off);
}
} // namespace

void GameObject::RefreshActiveInHierarchy() {
    GameObject* p = Parent();
    bool parentActive = p ? p->activeInHierarchy() : true;
    std::vector<GameObject*> on, off;
    Collect(*this, parentActive, on, off);
    // All flags are set before the first hook, so a hook sees the whole subtree in its new state.
    for (GameObject* o : on) o->activeInHierarchy_ = true;
    for (GameObject* o : off) o->activeInHierarchy_ = false;
    if (!on.empty() || !off.empty()) scene_->ActivityChanged();
    if (scene_->building()) return;

    // Hidden: hooks off, routines end (delayed calls go on).
    std::vector<const Component*> stopped;
    for (GameObject* o : off)
        for (const auto& c : o->components_) {
            if (c->created() && c->IsEnabled()) c->OnDisable();
            stopped.push_back(c.get());
        }
    if (!stopped.empty()) engine().scheduler().StopRoutinesOf(stopped);

    // Shown: never-created components are created (all of them before any OnEnable).
    for (GameObject* o : on)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (!c->created() && !o->destroyed_) {
                // Marked before the call, so a nested refresh started from OnCreate can't create
                // the component twice.
                c->MarkCreated();
                c->OnCreate();
            }
        }
    for (GameObject* o : on)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            // Checked again because an OnCreate or an earlier OnEnable may have hidden the object
            // meanwhile.
            if (c->created() && c->IsEnabled() && o->activeInHierarchy_) c->OnEnable();
        }
    if (!on.empty()) scene_->needsStarts_ = true;
}

} // namespace ct
