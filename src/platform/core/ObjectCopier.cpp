/*
 * Clones a subtree in two passes. CopyTree first creates every object and component and records
 * each original with its copy; Copy then carries the field values over as JSON, written from the
 * original and read into the copy. The passes are separate because a field may refer to any object
 * in the subtree, whose copy must exist by then.
 */
#include "platform/core/ObjectCopier.h"

#include <unordered_map>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/RuntimeContext.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace ct {

namespace {

struct Pair {
    const GameObject* original;
    GameObject* copy;
    // Parallel to original->components(); null where a component was not copied.
    std::vector<Component*> components;
};

/// Reads runtime references, sending those into the copied subtree to the copies.
class CopyContext : public RuntimeReadContext {
public:
    CopyContext(Scene& originals, const std::unordered_map<uint64_t, GameObject*>& map)
        : RuntimeReadContext(originals), map_(map) {}
    // Only an unsigned "ref" whose id is in the map is redirected; any other reference resolves
    // among the originals' scene.
    GameObject* ResolveObject(const Json& ref) override {
        if (ref.is_object()) {
            auto r = ref.find("ref");
            if (r != ref.end() && r->is_number_unsigned()) {
                auto it = map_.find(r->get<uint64_t>());
                if (it != map_.end()) return it->second;
            }
        }
        return RuntimeReadContext::ResolveObject(ref);
    }

private:
    // Borrowed from Copy, whose local map must outlive this reader.
    const std::unordered_map<uint64_t, GameObject*>& map_;
};

void CopyTree(Scene& scene, const GameObject& o, Transform* parent, std::vector<Pair>& out) {
    GameObject& copy = scene.CreateObject(o.name, parent);
    if (o.tag() != copy.tag()) copy.SetTag(o.tag());
    copy.SetLayer(o.layer());
    copy.transform().SetLocalPosition(o.transform().localPosition());
    copy.transform().SetLocalRotation(o.transform().localRotation());
    copy.transform().SetLocalScale(o.transform().localScale());

    Pair pair{&o, &copy, {}};
    const TypeRegistry& types = scene.engine().types();
    for (const auto& c : o.components()) {
        // The new object already has a transform, so the two are paired instead of adding a second
        // one.
        if (c.get() == &o.transform()) {
            pair.components.push_back(&copy.transform());
            continue;
        }
        const TypeInfo* info = types.Find(*c);
        if (!info || !info->create) {
            Log::Warning("copy of \"" + Scene::PathOf(o) + "\": a component of an unregistered class is left out");
            // Holds the place: components A, unregistered, B give A', null, B', so later indexes
            // still match.
            pair.components.push_back(nullptr);
            continue;
        }
        Component* made = copy.AddComponent(info->create());
        if (auto* b = dynamic_cast<Behaviour*>(made)) b->enabled = c->IsEnabled();
        pair.components.push_back(made);
    }
    // Stored before the children are visited, so the root's pair comes first and Copy can return
    // it from the front.
    out.push_back(std::move(pair));
    for (int i = 0; i < o.ChildCount(); ++i) CopyTree(scene, o.Child(i), &copy.transform(), out);
}

} // namespace

GameObject* ObjectCopier::Copy(Scene& scene, const GameObject& original) {
    std::vector<Pair> pairs;
    // With no parent given, the copy starts as a root, wherever the original sits.
    CopyTree(scene, original, nullptr, pairs);

    std::unordered_map<uint64_t, GameObject*> map;
    for (const Pair& p : pairs) map[p.original->InstanceId()] = p.copy;
    RuntimeWriteContext writer;
    CopyContext reader(original.scene(), map);
    const TypeRegistry& types = scene.engine().types();

    for (const Pair& p : pairs) {
        const auto& comps = p.original->components();
        for (size_t i = 0; i < comps.size(); ++i) {
            Component* to = p.components[i];
            // The transform's values were copied directly.
            if (!to || to == &p.copy->transform()) continue;
            // Not null here: CopyTree made `to` only after finding this same type.
            const TypeInfo* info = types.Find(*comps[i]);
            for (const FieldInfo* f : info->AllFields()) {
                try {
                    f->set(*to, f->get(*comps[i], writer), reader);
                } catch (const FieldError& e) {
                    Log::Error("copy of \"" + Scene::PathOf(*p.original) + "\": " + info->name + "." + f->name + ": " +
                               e.what());
                }
            }
        }
    }
    // Flags last: showing or hiding while building runs no hooks.
    for (const Pair& p : pairs) p.copy->SetActive(p.original->activeSelf());
    return pairs.front().copy;
}

} // namespace ct
