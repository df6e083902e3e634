/*
 * Keeps the objects of one scene, makes and frees them, and calls the lifecycle hooks of their
 * components. New objects go to the end of objects_; a spawn builds inside the building state,
 * places the root, then runs OnCreate, which in turn asks for a start pass. Destroy() marks or
 * queues and FlushDestroyed() does the freeing, so a flush must stay out of the walks, whose
 * indices it would shift. RunHook() works from cached lists that structureVersion_ and
 * activityVersion_ show to be out of date; when a hook raises either in mid-walk, the rest of that
 * walk looks at more than the cached view.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/core/Template.h"

namespace ct {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() { Unload(); }

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    auto o = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *o;
    objects_.push_back(std::move(o));
    StructureChanged(ref);
    if (parent) ref.transform().SetParent(parent, false);
    return ref;
}

GameObject* Scene::Spawn(const Template& tmpl, Vector3 position, Quaternion rotation) {
    if (GameObject* original = tmpl.sceneObject()) return Spawn(*original, position, rotation);
    if (!tmpl.prefab()) {
        Log::Error("Spawn: the template is empty");
        return nullptr;
    }
    SceneFactory* factory = engine_.sceneFactory();
    if (!factory) {
        Log::Error("Spawn: no scene factory to build prefab " + tmpl.prefab()->path());
        return nullptr;
    }
    std::string error;
    // Held in the building state so that no OnCreate runs before the root has its position and
    // rotation.
    BeginBuilding();
    GameObject* root = factory->BuildPrefab(*this, *tmpl.prefab(), error);
    if (root) {
        root->transform().SetPosition(position);
        root->transform().SetRotation(rotation);
    }
    FinishBuilding();
    if (!root) {
        Log::Error("Spawn: " + error);
        return nullptr;
    }
    // Still building means this spawn is nested in an outer build, whose caller runs the creation
    // hooks once its own fields are set.
    if (!building()) RunCreation(*root);
    return root;
}

GameObject* Scene::Spawn(const GameObject& original, Vector3 position, Quaternion rotation) {
    SceneFactory* factory = engine_.sceneFactory();
    if (!factory) {
        Log::Error("Spawn: no scene factory to copy \"" + original.name + "\"");
        return nullptr;
    }
    BeginBuilding();
    GameObject* root = factory->Clone(*this, original);
    if (root) {
        root->transform().SetParent(nullptr, false);
        root->transform().SetPosition(position);
        root->transform().SetRotation(rotation);
    }
    FinishBuilding();
    if (root && !building()) RunCreation(*root);
    return root;
}

namespace {
// Marks the whole subtree at once, because the walks test destroyed() on each object by itself and
// do not look at its parents.
void MarkSubtree(GameObject& o) {
    o.MarkDestroyed();
    for (int i = 0; i < o.ChildCount(); ++i) MarkSubtree(o.Child(i));
}
} // namespace

void Scene::Destroy(GameObject* object, float delay) {
    if (!object || object->destroyed()) return;
    if (delay > 0) {
        // The delayed call holds a Ref, not the pointer: if the object is freed before the delay
        // is over, get() gives null and the call returns at once. The inner Destroy() has the
        // default delay of 0, so it marks and queues.
        Ref<GameObject> target(object);
        engine_.scheduler().AddCall(object->transform(), "", [this, target] { Destroy(target.get()); }, delay, -1.f);
        return;
    }
    MarkSubtree(*object);
    pendingDestroy_.push_back(object);
}

void Scene::Destroy(Component* component) {
    if (!component) return;
    if (component == &component->gameObject().transform()) {
        Log::Error("Destroy: a Transform cannot be removed; destroy its object instead");
        return;
    }
    // Unlike an object, the component is not marked, so it can still get hooks until the flush. It
    // can also be queued twice; the flush passes over the second Ref, which is null by then.
    pendingComponentDestroy_.push_back(component);
}

GameObject* Scene::Find(std::string_view path) const {
    std::string p(path);
    size_t slash = p.find('/');
    // "A/B/C" splits into the head "A" and the rest "B/C", which the root's Transform looks up.
    // Without a slash the head is the whole name.
    std::string head = p.substr(0, slash);
    for (const auto& o : objects_) {
        if (o->Parent() || o->name != head || o->destroyed()) continue;
        if (slash == std::string::npos) return o.get();
        if (Transform* t = o->transform().Find(p.substr(slash + 1))) return &t->gameObject();
    }
    // A plain name that no root has may still name a child; the first match in scene order wins.
    // Hidden objects are found too.
    if (slash == std::string::npos)
        for (const auto& o : objects_)
            if (o->name == head && !o->destroyed()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::FindWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (o->activeInHierarchy() && !o->destroyed() && o->CompareTag(tag)) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (!o->Parent()) out.push_back(o.get());
    return out;
}

std::string Scene::PathOf(const GameObject& o) {
    std::string path = o.name;
    for (GameObject* p = o.Parent(); p; p = p->Parent()) path = p->name + "/" + path;
    return path;
}

void Scene::AddSystem(std::unique_ptr<SceneSystem> system) { systems_.push_back(std::move(system)); }

void Scene::RunCreation(GameObject& root) {
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    for (GameObject* o : subtree) {
        if (!o->activeInHierarchy() || o->destroyed()) continue;
        // By index, with the size read again each time: an OnCreate may add components, which can
        // move the vector, and the added ones get their turn in this same loop.
        for (size_t i = 0; i < o->components().size(); ++i) {
            Component* c = o->components()[i].get();
            if (c->created()) continue;
            // Marked before the call, so a creation pass started from inside OnCreate does not run
            // it a second time.
            c->MarkCreated();
            c->OnCreate();
        }
    }
    needsStarts_ = true;
}

void Scene::RunCreationAll() {
    const size_t n = objects_.size();
    for (size_t k = 0; k < n; ++k) {
        GameObject* o = objects_[k].get();
        if (!o->activeInHierarchy() || o->destroyed()) continue;
        for (size_t i = 0; i < o->components().size(); ++i) {
            Component* c = o->components()[i].get();
            if (c->created()) continue;
            c->MarkCreated();
            c->OnCreate();
        }
    }
    needsStarts_ = true;
}

void Scene::RunStarts() {
    while (needsStarts_) {
        // Cleared before the pass, not after: an OnStart that spawns something sets it again
        // through RunCreation(), and the loop makes another pass that reaches the objects past n.
        needsStarts_ = false;
        const size_t n = objects_.size();
        for (size_t k = 0; k < n; ++k) {
            GameObject* o = objects_[k].get();
            if (!o->activeInHierarchy() || o->destroyed()) continue;
            for (size_t i = 1; i < o->components().size(); ++i) {
                Component* c = o->components()[i].get();
                if (c->started() || !c->IsLive()) continue;
                c->MarkStarted();
                c->OnStart();
            }
        }
    }
}

void Scene::ForEachLive(const std::function<void(Component&)>& hook) { WalkFrom(0, 1, objects_.size(), hook); }

namespace {
void CallHook(Component& c, Component::Hook hook) {
    if (hook == Component::kFrameHook) c.OnFrame();
    else c.OnPhysicsStep();
}
} // namespace

void Scene::RebuildHookLists(bool frame, bool step) {
    HookList* lists[2] = {frame ? &hookLists_[0] : nullptr, step ? &hookLists_[1] : nullptr};
    const Component::Hook hooks[2] = {Component::kFrameHook, Component::kPhysicsStepHook};
    for (HookList* list : lists)
        if (list) list->entries.clear();
    for (size_t k = 0; k < objects_.size(); ++k) {
        GameObject* o = objects_[k].get();
        const auto& comps = o->components();
        // Entries go in by object and then component, the order of ForEachLive(). Hidden objects
        // and disabled components are listed too, because showing or enabling them does not raise
        // structureVersion_.
        for (size_t i = 1; i < comps.size(); ++i) {
            Component* c = comps[i].get();
            for (int h = 0; h < 2; ++h)
                // One that has not started yet still needs its OnStart from the walk.
                if (lists[h] && !(c->started() && c->LacksHook(hooks[h])))
                    lists[h]->entries.push_back({c, o, uint32_t(k), uint32_t(i)});
        }
    }
    for (HookList* list : lists)
        if (list) {
            list->version = structureVersion_;
            list->built = true;
            list->viewBuilt = false;
            list->stale = false;
        }
}

void Scene::RebuildHookView(HookList& list) {
    list.view.clear();
    for (size_t e = 0; e < list.entries.size(); ++e) {
        const GameObject* o = list.entries[e].object;
        // With four entries, the second on a hidden object, the view becomes 0, 2, 3. An object
        // may be marked destroyed later, so each visit checks again.
        if (o->activeInHierarchy() && !o->destroyed()) list.view.push_back(uint32_t(e));
    }
    list.viewActivity = activityVersion_;
    list.viewBuilt = true;
}

bool Scene::VisitHookEntry(HookList& list, size_t e, Component::Hook hook, uint64_t version, size_t n) {
    const HookEntry h = list.entries[e];
    GameObject* o = h.object;
    if (!o->activeInHierarchy() || o->destroyed()) return true;
    Component* c = h.component;
    if (c->created() && c->IsEnabled()) {
        bool live = true;
        if (!c->started()) {
            c->MarkStarted();
            c->OnStart();
            live = c->IsLive();
        }
        if (live) {
            CallHook(*c, hook);
            // Noted but not erased here, since erasing would shift the entries the running walk
            // still has to visit.
            if (c->LacksHook(hook)) list.stale = true;
        }
    }
    // Something was added, removed or moved: the list no longer says what
    // comes next, so the rest of the walk goes over the objects themselves.
    if (structureVersion_ != version) {
        // After a change made at object 3, component 2, the walk goes on at object 3, component 3.
        // The indices still hold because new objects are appended and freeing waits for the flush;
        // n keeps the new objects out.
        WalkFrom(h.objectIndex, h.componentIndex + 1, n, [hook](Component& c) { CallHook(c, hook); });
        return false;
    }
    return true;
}

void Scene::RunHook(Component::Hook hook) {
    HookList& list = hookLists_[hook == Component::kFrameHook ? 0 : 1];
    auto fresh = [this](const HookList& l) { return l.built && l.version == structureVersion_; };
    // Both lists at once when both are behind: one pass over the objects. (A list
    // made before its walk is as good: a component found to lack its hook later
    // is called once more for nothing and then dropped.)
    if (!fresh(list)) RebuildHookLists(!fresh(hookLists_[0]), !fresh(hookLists_[1]));
    if (!list.viewBuilt || list.viewActivity != activityVersion_) RebuildHookView(list);
    const uint64_t version = structureVersion_;
    const uint64_t activity = activityVersion_;
    const size_t n = objects_.size();  // objects made during the walk wait for the next
    // By index: a hook may mark the list stale, never rebuild it during the walk.
    for (size_t v = 0; v < list.view.size(); ++v) {
        const size_t e = list.view[v];
        // The list's version is behind now, so the next call rebuilds it and a stale mark can be
        // left as it is.
        if (!VisitHookEntry(list, e, hook, version, n)) return;
        // Something was shown or hidden: the view no longer says which objects
        // are live, so the rest of the walk looks at every entry.
        if (activityVersion_ != activity) {
            // This counts entries, not view slots: with a view of 0, 2, 3, a hook at entry 0 that
            // shows the object of entry 1 is followed by entries 1, 2 and 3.
            for (size_t rest = e + 1; rest < list.entries.size(); ++rest)
                if (!VisitHookEntry(list, rest, hook, version, n)) return;
            break;
        }
    }
    // Nothing moved, so dropping those is all a new list would change.
    if (list.stale) {
        std::erase_if(list.entries, [hook](const HookEntry& h) {
            return h.component->started() && h.component->LacksHook(hook);
        });
        list.stale = false;
        // Erasing moved later entries forward, so the positions held in the view no longer fit.
        list.viewBuilt = false;
    }
}

void Scene::WalkFrom(size_t k, size_t i, size_t n, const std::function<void(Component&)>& hook) {
    // The given i counts for the first object alone: a walk from object 3, component 4 goes on
    // with object 4, component 1.
    for (; k < n; ++k, i = 1) {
        GameObject* o = objects_[k].get();
        if (!o->activeInHierarchy() || o->destroyed()) continue;
        // Index 0 is the Transform, which has no hooks.
        for (; i < o->components().size(); ++i) {
            Component* c = o->components()[i].get();
            // IsLive() without the object's checks, made above and after each hook.
            if (!c->created() || !c->IsEnabled()) continue;
            if (!c->started()) {
                c->MarkStarted();
                c->OnStart();
                if (!c->IsLive()) continue;
            }
            hook(*c);
            if (!o->activeInHierarchy() || o->destroyed()) break;
        }
    }
}

void Scene::StructureChanged(GameObject& where) {
    // Raised first, so that the stamp is the new value: going from 41 to 42, the root of the tree
    // gets 42.
    ++structureVersion_;
    where.transform().Root().gameObject().treeStamp_ = structureVersion_;
}

bool Scene::StartIfLive(Component& c) {
    if (!c.IsLive()) return false;
    if (!c.started()) {
        c.MarkStarted();
        c.OnStart();
    }
    return c.IsLive();
}

// Parents come before their children, as creation uses them; Free() goes through the list
// backwards for the opposite order.
void Scene::CollectSubtree(GameObject& root, std::vector<GameObject*>& out) const {
    out.push_back(&root);
    for (int i = 0; i < root.ChildCount(); ++i) CollectSubtree(root.Child(i), out);
}

void Scene::Free(GameObject& root) {
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    std::vector<const Component*> owners;
    for (GameObject* o : subtree)
        for (const auto& c : o->components()) {
            // A component that never had its OnCreate gets no OnRemove. The whole subtree still
            // exists while these hooks run.
            if (c->created()) c->OnRemove();
            owners.push_back(c.get());
        }
    engine_.scheduler().StopRoutinesOf(owners);
    // The cached hook lists hold raw pointers to these components; the raised version makes the
    // next RunHook() rebuild them first. It looks up the root of the tree, so it has to come
    // before the erasing.
    StructureChanged(root);
    // Free children before parents so no destructor walks a freed child.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        auto pos = std::find_if(objects_.begin(), objects_.end(),
                                [&](const std::unique_ptr<GameObject>& p) { return p.get() == *it; });
        if (pos != objects_.end()) objects_.erase(pos);
    }
}

void Scene::FlushDestroyed() {
    // An OnRemove may destroy more, so rounds repeat until both queues are empty, 16 at most; what
    // is left then waits for the next call.
    for (int guard = 0; guard < 16 && (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()); ++guard) {
        // Moved out, so that a Destroy() called from OnRemove adds to the member and not to the
        // vector being walked.
        auto comps = std::move(pendingComponentDestroy_);
        pendingComponentDestroy_.clear();
        for (Ref<Component>& ref : comps) {
            Component* c = ref.get();
            if (!c) continue;
            if (c->created()) c->OnRemove();
            engine_.scheduler().StopRoutinesOf({c});
            c->gameObject().RemoveComponent(c);
        }
        auto objs = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (Ref<GameObject>& ref : objs)
            if (GameObject* o = ref.get()) Free(*o);
    }
}

void Scene::Unload() {
    // All are marked before the first OnRemove, so a hook that calls Destroy() on one of these
    // objects returns at once.
    for (const auto& o : objects_) o->MarkDestroyed();
    std::vector<const Component*> owners;
    for (size_t k = 0; k < objects_.size(); ++k)
        for (const auto& c : objects_[k]->components()) {
            if (c->created()) c->OnRemove();
            owners.push_back(c.get());
        }
    engine_.scheduler().StopRoutinesOf(owners);
    // Children before parents, as in Free().
    ++structureVersion_;
    while (!objects_.empty()) objects_.pop_back();
    // After the objects, so that an OnRemove can still reach a system through System<T>().
    systems_.clear();
    pendingDestroy_.clear();
    pendingComponentDestroy_.clear();
}

} // namespace ct
