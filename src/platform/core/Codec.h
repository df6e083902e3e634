#pragma once
// Codec<T>: how a field of C++ type T is written as JSON and read back.
//
//   int, float, bool, std::string   numbers, true/false, strings
//   Vector2, Vector3                [x, y] / [x, y, z] (also {"x":..,"y":..})
//   Color                           [r, g, b, a] (a optional), channels 0..1 or 0..255
//   Quaternion                      [x, y, z, w] or {"euler": [x, y, z]} in degrees
//   LayerMask                       a number (bit mask) or a list of layer names
//   std::vector<T>                  a JSON array of T
//   Ref<GameObject>                 {"ref": "<id>"} or null
//   Ref<C>, C* (a component)        {"ref": "<id>", "component": "Type"} or {"ref": "<id>"}
//                                   (the first component of type C on that object)
//   std::shared_ptr<A> (an asset)   the asset's path, e.g. "sprites/ui/button.json#idle"
//   Template                        {"prefab": "prefabs/x.json"} or {"ref": "<id>"}
//   EventList                       [{"target": {"ref": "id"}, "component": "Type",
//                                     "operation": "Name", "argument": <value>}]
// Reading a value of the wrong form throws FieldError with a short description;
// the scene reader adds the file, object and field.
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Asset.h"
#include "platform/core/EventList.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"

namespace ct {

using Json = nlohmann::json;

class AssetDatabase;
class Project;
class TypeRegistry;
class GameObject;
class Component;

struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Resolves references while values are read (from a file, a copy or the console).
class ReadContext {
public:
    ReadContext(AssetDatabase& assets, const Project& project, const TypeRegistry& types)
        : assets(assets), project(project), types(types) {}
    virtual ~ReadContext() = default;
    /// The object a {"ref": ...} value names; null for a JSON null. Throws FieldError when unknown.
    virtual GameObject* ResolveObject(const Json& ref) = 0;
    /// The component a {"ref": ..., "component": ...} value names, checked against `wanted`.
    Component* ResolveComponent(const Json& v, const std::type_info& wanted,
                                Component* (*cast)(Component*), const char* wantedName);

    AssetDatabase& assets;
    const Project& project;
    const TypeRegistry& types;
};

/// Names objects while values are written.
class WriteContext {
public:
    virtual ~WriteContext() = default;
    /// The JSON that names `o` for the matching ReadContext; null for no object.
    virtual Json RefTo(const GameObject* o) = 0;
    /// {"ref": <object>, "component": "<registered type name>"}.
    Json ComponentRef(const Component* c);
};

int EnumIndex(const Json& v, const std::vector<std::string>& names);
std::string JsonKind(const Json& v);

template <class T, class Enable = void>
struct Codec;

#define CT_SIMPLE_CODEC(Type, Label)                                   \
    template <> struct Codec<Type> {                                   \
        static std::string Name() { return Label; }                    \
        static Json Write(const Type& v, WriteContext&);               \
        static void Read(const Json& j, Type& v, ReadContext&);        \
    };
CT_SIMPLE_CODEC(int, "int")
CT_SIMPLE_CODEC(float, "float")
CT_SIMPLE_CODEC(bool, "bool")
CT_SIMPLE_CODEC(std::string, "string")
CT_SIMPLE_CODEC(Vector2, "Vector2")
CT_SIMPLE_CODEC(Vector3, "Vector3")
CT_SIMPLE_CODEC(Color, "Color")
CT_SIMPLE_CODEC(Quaternion, "Quaternion")
CT_SIMPLE_CODEC(LayerMask, "LayerMask")
CT_SIMPLE_CODEC(Template, "Template")
CT_SIMPLE_CODEC(EventList, "EventList")
CT_SIMPLE_CODEC(Json, "json")
#undef CT_SIMPLE_CODEC

template <> struct Codec<Ref<GameObject>> {
    static std::string Name() { return "GameObject"; }
    static Json Write(const Ref<GameObject>& v, WriteContext& w) { return w.RefTo(v.get()); }
    static void Read(const Json& j, Ref<GameObject>& v, ReadContext& r) { v = r.ResolveObject(j); }
};

template <> struct Codec<GameObject*> {
    static std::string Name() { return "GameObject"; }
    static Json Write(GameObject* const& v, WriteContext& w) { return w.RefTo(v); }
    static void Read(const Json& j, GameObject*& v, ReadContext& r) { v = r.ResolveObject(j); }
};

template <class C>
struct ComponentCodec {
    static Component* Cast(Component* c) { return dynamic_cast<C*>(c) ? c : nullptr; }
    static C* Resolve(const Json& j, ReadContext& r) {
        return static_cast<C*>(r.ResolveComponent(j, typeid(C), &Cast, typeid(C).name()));
    }
};

/// References to components (Ref<Rigidbody2D>, Animator*, ...).
template <class C>
struct Codec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static std::string Name() { return "component reference"; }
    static Json Write(const Ref<C>& v, WriteContext& w);
    static void Read(const Json& j, Ref<C>& v, ReadContext& r) { v = ComponentCodec<C>::Resolve(j, r); }
};
template <class C>
struct Codec<C*, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static std::string Name() { return "component reference"; }
    static Json Write(C* const& v, WriteContext& w);
    static void Read(const Json& j, C*& v, ReadContext& r) { v = ComponentCodec<C>::Resolve(j, r); }
};

/// Assets by path.
template <class A>
struct Codec<std::shared_ptr<A>, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
    static std::string Name() { return "asset"; }
    static Json Write(const std::shared_ptr<A>& v, WriteContext&) { return v ? Json(v->path()) : Json(nullptr); }
    static void Read(const Json& j, std::shared_ptr<A>& v, ReadContext& r);
};

template <class T>
struct Codec<std::vector<T>> {
    static std::string Name() { return "array of " + Codec<T>::Name(); }
    static Json Write(const std::vector<T>& v, WriteContext& w) {
        Json a = Json::array();
        for (const T& e : v) a.push_back(Codec<T>::Write(e, w));
        return a;
    }
    static void Read(const Json& j, std::vector<T>& v, ReadContext& r) {
        if (!j.is_array()) throw FieldError("expected an array, got " + JsonKind(j));
        std::vector<T> out(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            try {
                Codec<T>::Read(j[i], out[i], r);
            } catch (const FieldError& e) {
                throw FieldError("element " + std::to_string(i) + ": " + e.what());
            }
        }
        v = std::move(out);
    }
};

} // namespace ct

#include "platform/core/AssetDatabase.h"
#include "platform/core/Component.h"

namespace ct {

template <class C>
Json Codec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>>::Write(const Ref<C>& v, WriteContext& w) {
    return v ? w.ComponentRef(v.get()) : Json(nullptr);
}
template <class C>
Json Codec<C*, std::enable_if_t<std::is_base_of_v<Component, C>>>::Write(C* const& v, WriteContext& w) {
    return v ? w.ComponentRef(v) : Json(nullptr);
}
template <class A>
void Codec<std::shared_ptr<A>, std::enable_if_t<std::is_base_of_v<Asset, A>>>::Read(const Json& j,
                                                                                   std::shared_ptr<A>& v,
                                                                                   ReadContext& r) {
    if (j.is_null()) { v.reset(); return; }
    if (!j.is_string()) throw FieldError("expected an asset path, got " + JsonKind(j));
    std::string error;
    v = r.assets.template Load<A>(j.get<std::string>(), error);
    if (!v) throw FieldError(error);
}

} // namespace ct
