#pragma once
// Reflection: the fields and operations of component classes, by name.
//
// Each class declares them once, in its .cpp, and a folder's table registers
// the classes (no self-registering statics):
//
//   void Saw::Reflect(TypeBuilder<Saw>& t) {
//       t.Field("speed", &Saw::speed)
//        .Field("points", &Saw::points)
//        .Operation("Moove", &Saw::Moove);
//   }
//   // src/mechanisms/Components.cpp
//   types.Register<Saw>("Saw");
//   types.Register<LevitatingPlatform>("LevitatingPlatform", "Saw");  // inherits Saw's
//
// Field values travel as JSON (see Codec.h for each C++ type's form). Scene files,
// copies of objects (spawn), the automation console and event lists all go
// through these tables. An operation takes no argument or one.
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Codec.h"
#include "platform/core/Component.h"
#include "platform/core/FieldRange.h"

namespace ct {

using Json = nlohmann::json;

struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<Json(const Component&, WriteContext&)> get;
    /// Throws FieldError on a value of the wrong form.
    std::function<void(Component&, const Json&, ReadContext&)> set;
};

struct OperationInfo {
    std::string name;
    /// Empty for an operation without argument.
    std::string argType;
    std::function<void(Component&, const Json& arg, ReadContext&)> call;
};

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    /// Own or inherited; null when absent.
    const FieldInfo* FindField(const std::string& field) const;
    const OperationInfo* FindOperation(const std::string& op) const;
    /// Every field, base classes' first.
    std::vector<const FieldInfo*> AllFields() const;
    bool IsA(const std::string& typeName) const;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    /// A field of T or of a base of T.
    template <class C, class M>
    TypeBuilder& Field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        info_.fields.push_back({name, Codec<M>::Name(),
            [member](const Component& c, WriteContext& w) {
                return Codec<M>::Write(static_cast<const T&>(c).*member, w);
            },
            [member](Component& c, const Json& v, ReadContext& r) {
                Codec<M>::Read(v, static_cast<T&>(c).*member, r);
            }});
        return *this;
    }

    /// A number, vector or list field whose every value must lie in `range`;
    /// a value outside is refused (FieldError) and the field keeps its own.
    template <class C, class M>
    TypeBuilder& Field(const char* name, M C::*member, FieldRange range) {
        static_assert(std::is_base_of_v<C, T>);
        info_.fields.push_back({name, Codec<M>::Name(),
            [member](const Component& c, WriteContext& w) {
                return Codec<M>::Write(static_cast<const T&>(c).*member, w);
            },
            [member, range](Component& c, const Json& v, ReadContext& r) {
                M value = static_cast<T&>(c).*member;
                Codec<M>::Read(v, value, r);
                range.Check(value);
                static_cast<T&>(c).*member = std::move(value);
            }});
        return *this;
    }

    /// An enum field stored as its name (or its number).
    template <class C, class E>
    TypeBuilder& Enum(const char* name, E C::*member, std::vector<std::string> names) {
        static_assert(std::is_enum_v<E>);
        auto shared = std::make_shared<std::vector<std::string>>(std::move(names));
        info_.fields.push_back({name, "enum",
            [member, shared](const Component& c, WriteContext&) {
                int v = int(static_cast<const T&>(c).*member);
                return (v >= 0 && size_t(v) < shared->size()) ? Json((*shared)[size_t(v)]) : Json(v);
            },
            [member, shared](Component& c, const Json& v, ReadContext&) {
                static_cast<T&>(c).*member = E(EnumIndex(v, *shared));
            }});
        return *this;
    }

    /// A field read and written through accessors (for values that must react).
    template <class V>
    TypeBuilder& Property(const char* name, std::function<V(const T&)> get, std::function<void(T&, V)> set) {
        info_.fields.push_back({name, Codec<V>::Name(),
            [get](const Component& c, WriteContext& w) { return Codec<V>::Write(get(static_cast<const T&>(c)), w); },
            [set](Component& c, const Json& v, ReadContext& r) {
                V value{};
                Codec<V>::Read(v, value, r);
                set(static_cast<T&>(c), std::move(value));
            }});
        return *this;
    }

    template <class C>
    TypeBuilder& Operation(const char* name, void (C::*method)()) {
        static_assert(std::is_base_of_v<C, T>);
        info_.operations.push_back({name, "",
            [method](Component& c, const Json&, ReadContext&) { (static_cast<T&>(c).*method)(); }});
        return *this;
    }

    template <class C, class A>
    TypeBuilder& Operation(const char* name, void (C::*method)(A)) {
        static_assert(std::is_base_of_v<C, T>);
        using V = std::remove_cvref_t<A>;
        info_.operations.push_back({name, Codec<V>::Name(),
            [method](Component& c, const Json& arg, ReadContext& r) {
                V value{};
                Codec<V>::Read(arg, value, r);
                (static_cast<T&>(c).*method)(value);
            }});
        return *this;
    }

private:
    TypeInfo& info_;
};

class TypeRegistry {
public:
    /// Registers T under `name`; T::Reflect(TypeBuilder<T>&) is called when T has one.
    /// `base` names an already registered base class whose fields T inherits.
    template <class T>
    TypeInfo& Register(const std::string& name, const std::string& base = {});

    const TypeInfo* Find(const std::string& name) const;
    const TypeInfo* Find(std::type_index type) const;
    const TypeInfo* Find(const Component& c) const { return Find(std::type_index(typeid(c))); }
    /// A new component of the named type; null when unknown.
    std::unique_ptr<Component> Create(const std::string& name) const;
    std::vector<std::string> Names() const;

private:
    TypeInfo& Add(const std::string& name, const std::string& base, std::type_index type);
    std::map<std::string, std::unique_ptr<TypeInfo>> byName_;
    std::map<std::type_index, TypeInfo*> byType_;
};

template <class T>
concept Reflectable = requires(TypeBuilder<T>& b) { T::Reflect(b); };

template <class T>
TypeInfo& TypeRegistry::Register(const std::string& name, const std::string& base) {
    TypeInfo& info = Add(name, base, std::type_index(typeid(T)));
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        info.create = [] { return std::unique_ptr<Component>(new T()); };
    if constexpr (Reflectable<T>) {
        TypeBuilder<T> b(info);
        T::Reflect(b);
    }
    return info;
}

} // namespace ct
