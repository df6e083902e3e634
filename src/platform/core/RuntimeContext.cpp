/*
 * Translates between object references in JSON and objects of a live scene. Writing yields
 * instance ids; reading accepts an id or a path.
 */
#include "platform/core/RuntimeContext.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace ct {

RuntimeReadContext::RuntimeReadContext(Scene& scene)
    : ReadContext(scene.engine().assets(), scene.engine().project(), scene.engine().types()), scene_(scene) {}

GameObject* RuntimeReadContext::FindById(uint64_t id) {
    // The index is filled once, so objects added to the scene later are not found by id through
    // this context.
    if (!indexed_) {
        for (const auto& o : scene_.objects()) index_[o->InstanceId()] = o.get();
        indexed_ = true;
    }
    auto it = index_.find(id);
    return it == index_.end() ? nullptr : it->second;
}

GameObject* RuntimeReadContext::ResolveObject(const Json& ref) {
    // A null, bare or under "ref", means no object, whereas a reference that finds nothing throws.
    if (ref.is_null()) return nullptr;
    if (!ref.is_object() || !ref.contains("ref"))
        throw FieldError("expected {\"ref\": <instance id>}, got " + JsonKind(ref));
    const Json& r = ref["ref"];
    if (r.is_null()) return nullptr;
    // JSON keeps signed and unsigned integers apart, so a positive signed id is accepted too; a
    // negative one falls through to the last error.
    if (r.is_number_unsigned() || (r.is_number_integer() && r.get<int64_t>() > 0)) {
        if (GameObject* o = FindById(r.get<uint64_t>())) return o;
        throw FieldError("no object with instance id " + r.dump() + " in scene \"" + scene_.name() + "\"");
    }
    if (r.is_string()) {
        if (GameObject* o = scene_.Find(r.get<std::string>())) return o;
        throw FieldError("no object \"" + r.get<std::string>() + "\" in scene \"" + scene_.name() + "\"");
    }
    throw FieldError("expected an instance id or an object path, got " + JsonKind(r));
}

Json RuntimeWriteContext::RefTo(const GameObject* o) {
    if (!o) return nullptr;
    return Json{{"ref", o->InstanceId()}};
}

} // namespace ct
