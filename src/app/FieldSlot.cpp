/*
 * Builds the table of named values that lets an object be read and written as JSON. FieldSlot::Of
 * chooses where the entries come from: the object itself when the component is null, a
 * hand-written table for a Transform without type information, or the reflected fields otherwise.
 * Each entry carries a getter and a setter closure that refer to the live object rather than to a
 * copy, so a read reflects the state at the time of the call.
 */
#include "app/FieldSlot.h"

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"

namespace ct {

namespace {

// Adapts a typed getter and setter to JSON. The type name and both conversions come from the same
// Codec<T>, so the type a slot reports matches the form it accepts.
template <class T>
FieldSlot ValueSlot(const char* name, std::function<T()> get, std::function<void(T)> set) {
    return {name, Codec<T>::Name(), [get](WriteContext& w) { return Codec<T>::Write(get(), w); },
            [set](const Json& j, ReadContext& r) {
                // Decoding goes into a local first. If Read throws, set is not reached and the
                // object keeps its old value.
                T v{};
                Codec<T>::Read(j, v, r);
                set(std::move(v));
            }};
}

std::vector<FieldSlot> ObjectSlots(GameObject& o) {
    return {
        ValueSlot<std::string>("name", [&o] { return o.name; }, [&o](std::string v) { o.name = std::move(v); }),
        ValueSlot<std::string>("tag", [&o] { return o.tag(); }, [&o](std::string v) { o.SetTag(std::move(v)); }),
        ValueSlot<int>("layer", [&o] { return o.layer(); },
                       [&o](int v) {
                           // The range check sits between decoding and SetLayer, so 32 or -1
                           // throws with the layer unchanged, while 0 and 31 pass.
                           if (v < 0 || v > 31) throw FieldError("layer must be 0 to 31, got " + std::to_string(v));
                           o.SetLayer(v);
                       }),
        ValueSlot<bool>("active", [&o] { return o.activeSelf(); }, [&o](bool v) { o.SetActive(v); }),
    };
}

std::vector<FieldSlot> TransformSlots(Transform& t) {
    return {
        ValueSlot<Vector3>("position", [&t] { return t.position(); }, [&t](Vector3 v) { t.SetPosition(v); }),
        ValueSlot<Vector3>("localPosition", [&t] { return t.localPosition(); },
                           [&t](Vector3 v) { t.SetLocalPosition(v); }),
        ValueSlot<Quaternion>("rotation", [&t] { return t.rotation(); }, [&t](Quaternion q) { t.SetRotation(q); }),
        ValueSlot<Quaternion>("localRotation", [&t] { return t.localRotation(); },
                              [&t](Quaternion q) { t.SetLocalRotation(q); }),
        ValueSlot<Vector3>("localScale", [&t] { return t.localScale(); }, [&t](Vector3 v) { t.SetLocalScale(v); }),
    };
}

// The setter throws whatever JSON it is given. It captures name as a bare pointer, so pass a
// string that outlives the slot, such as the literals used below.
FieldSlot ReadOnly(const char* name, const char* type, std::function<Json()> get) {
    return {name, type, [get](WriteContext&) { return get(); },
            [name](const Json&, ReadContext&) { throw FieldError(std::string(name) + " is read-only"); }};
}

void AnimatorSlots(Animator& a, std::vector<FieldSlot>& out) {
    out.push_back(ReadOnly("state", "string", [&a] { return Json(a.CurrentState()); }));
    out.push_back(ReadOnly("parameters", "object", [&a] {
        Json params = Json::object();
        // Without a controller the result is an empty object, not null.
        if (!a.controller) return params;
        for (const AnimParam& p : a.controller->parameters) {
            switch (p.type) {
            // Triggers share the Bool case, so a trigger shows as true or false.
            case ParamType::Bool:
            case ParamType::Trigger: params[p.name] = a.GetBool(p.name); break;
            // The value is read as a float and cut to int, so that the JSON holds a whole number.
            case ParamType::Int: params[p.name] = int(a.GetFloat(p.name)); break;
            case ParamType::Float: params[p.name] = a.GetFloat(p.name); break;
            }
        }
        return params;
    }));
}

} // namespace

std::vector<FieldSlot> FieldSlot::Of(GameObject& o, Component* c) {
    if (!c) return ObjectSlots(o);
    const TypeInfo* info = c->Type();
    if (!info) {
        if (auto* t = dynamic_cast<Transform*>(c)) return TransformSlots(*t);
        return {};
    }
    std::vector<FieldSlot> out;
    // The closures keep f and c as raw pointers, so both the field table and the component must
    // outlive the slots.
    for (const FieldInfo* f : info->AllFields())
        out.push_back({f->name, f->typeName, [f, c](WriteContext& w) { return f->get(*c, w); },
                       [f, c](const Json& j, ReadContext& r) { f->set(*c, j, r); }});
    // Appended last, so the two read-only entries follow the reflected fields.
    if (auto* animator = dynamic_cast<Animator*>(c)) AnimatorSlots(*animator, out);
    return out;
}

} // namespace ct
