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
// Also accepted when read: 3.0 for an int, [x, y] for a Vector3, "#rrggbb(aa)"
// for a Color (a colour with any channel above 1 is read as 0..255 throughout),
// -1 for a LayerMask of every layer; a zero quaternion is refused. A component
// reference carries "index": n when its object has several of that type.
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

/// Plain records kept inside a component (the rows of a table). A record type
/// declares its fields once:
///   struct Row { std::string text; Ref<GameObject> target;
///                static void Reflect(StructBuilder<Row>& b) { b.Field("text", &Row::text); ... } };
/// and is written as a JSON object with one key per field (missing keys keep their value).
template <class S>
class StructBuilder {
public:
    struct Entry {
        std::string name;
        Json (*write)(const S&, WriteContext&, const void* member);
        void (*read)(const Json&, S&, ReadContext&, const void* member);
        std::shared_ptr<void> member;
    };
    template <class M>
    StructBuilder& Field(const char* name, M S::*m) {
        auto holder = std::make_shared<M S::*>(m);
        entries.push_back({name,
            [](const S& s, WriteContext& w, const void* mp) {
                return Codec<M>::Write(s.*(*static_cast<M S::* const*>(mp)), w);
            },
            [](const Json& j, S& s, ReadContext& r, const void* mp) {
                Codec<M>::Read(j, s.*(*static_cast<M S::* const*>(mp)), r);
            },
            holder});
        return *this;
    }
    std::vector<Entry> entries;
};

template <class S>
concept ReflectedStruct = !std::is_base_of_v<Object, S> && requires(StructBuilder<S>& b) { S::Reflect(b); };

template <ReflectedStruct S>
struct Codec<S> {
    static const StructBuilder<S>& Table() {
        // Built once; never changes afterwards.
        static const StructBuilder<S> table = [] {
            StructBuilder<S> b;
            S::Reflect(b);
            return b;
        }();
        return table;
    }
    static std::string Name() { return "record"; }
    static Json Write(const S& v, WriteContext& w) {
        Json o = Json::object();
        for (const auto& e : Table().entries) o[e.name] = e.write(v, w, e.member.get());
        return o;
    }
    static void Read(const Json& j, S& out, ReadContext& r) {
        if (!j.is_object()) throw FieldError("expected an object, got " + JsonKind(j));
        // Read into a copy so that a bad key leaves the record as it was.
        S v = out;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const typename StructBuilder<S>::Entry* entry = nullptr;
            for (const auto& e : Table().entries)
                if (e.name == it.key()) entry = &e;
            if (!entry) throw FieldError("no such field \"" + it.key() + "\" in the record");
            try {
                entry->read(it.value(), v, r, entry->member.get());
            } catch (const FieldError& e) {
                throw FieldError(it.key() + ": " + e.what());
            }
        }
        out = std::move(v);
    }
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
    // Keep the old asset when the new one cannot be loaded.
    std::shared_ptr<A> loaded = r.assets.template Load<A>(j.get<std::string>(), error);
    if (!loaded) throw FieldError(error);
    v = std::move(loaded);
}

} // namespace ct
