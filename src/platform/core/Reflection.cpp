/*
 * Looks up component classes, their fields and their operations by name. The registry owns each
 * TypeInfo through the name map, while the type map only points at the same objects. A TypeInfo
 * links to its base, and the lookups walk that chain.
 */
#include "platform/core/Reflection.h"

namespace ct {

// The search starts at the class itself, so its own field hides a base field of the same name.
const FieldInfo* TypeInfo::FindField(const std::string& field) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const FieldInfo& f : t->fields)
            if (f.name == field) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(const std::string& op) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const OperationInfo& o : t->operations)
            if (o.name == op) return &o;
    return nullptr;
}

// The chain is collected from subclass to base and then walked backwards. Hidden base fields are
// included too. The pointers lead into the fields vectors, so registering a class again
// invalidates them.
std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->base) chain.push_back(t);
    std::vector<const FieldInfo*> out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const FieldInfo& f : (*it)->fields) out.push_back(&f);
    return out;
}

bool TypeInfo::IsA(const std::string& typeName) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t->name == typeName) return true;
    return false;
}

TypeInfo& TypeRegistry::Add(const std::string& name, const std::string& base, std::type_index type) {
    const TypeInfo* baseInfo = nullptr;
    if (!base.empty()) {
        // The base is looked up before a slot is made, so a throw leaves the registry unchanged.
        baseInfo = Find(base);
        // A table lists a base after its subclass: a code fault, caught at start-up.
        if (!baseInfo) throw std::logic_error("type \"" + name + "\" names base \"" + base + "\" before it is registered");
    }
    auto& slot = byName_[name];
    if (!slot) {
        slot = std::make_unique<TypeInfo>();
    } else {
        // Registering again replaces the declaration but keeps the TypeInfo, so
        // subclasses that point at it stay valid.
        for (auto it = byType_.begin(); it != byType_.end();)
            it = it->second == slot.get() ? byType_.erase(it) : std::next(it);
        // Registration appends fields and operations afterwards, so old ones left here would
        // appear twice.
        slot->fields.clear();
        slot->operations.clear();
        slot->create = nullptr;
    }
    slot->name = name;
    slot->base = baseInfo;
    byType_[type] = slot.get();
    return *slot;
}

const TypeInfo* TypeRegistry::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::unique_ptr<Component> TypeRegistry::Create(const std::string& name) const {
    const TypeInfo* t = Find(name);
    // A registered class that is abstract or has no default constructor has no create function and
    // also gives null.
    if (!t || !t->create) return nullptr;
    return t->create();
}

std::vector<std::string> TypeRegistry::Names() const {
    std::vector<std::string> out;
    for (const auto& [name, info] : byName_) out.push_back(name);
    return out;
}

} // namespace ct
