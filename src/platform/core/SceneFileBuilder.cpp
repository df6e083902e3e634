/*
 * Turns the JSON of a scene or prefab into objects of a Scene, in passes over one shared list of
 * entries. CreateList() makes the objects and components and records their ids, going into each
 * prefab instance as it meets one; then come parents, settings, fields with overrides, and the
 * active flags. The passes are separate because an entry may refer to one that is listed later. A
 * prefab's contents stand in the list before the instance that uses them, so the values of the
 * instance are applied last and win. A failed check throws out of the passes, and Build() turns it
 * into an error text.
 */
#include "platform/core/SceneFileBuilder.h"

#include "platform/core/FieldRange.h"

#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldRange.h"
#include "platform/core/Prefab.h"
#include "platform/core/Reflection.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace ct {

namespace {

// The file itself is depth 0, so instances can nest 16 deep. A prefab that leads back to itself is
// also caught through prefabStack_.
constexpr int kMaxPrefabDepth = 16;

struct BuildError {
    std::string message;
};

// Lets a key such as "_comment" pass UnknownKey(). Inside "fields" there is no such exception:
// each key there must name a field.
bool IsNote(const std::string& key) { return !key.empty() && key[0] == '_'; }

/// Rejects keys outside `allowed` (misspelt settings would otherwise be ignored).
std::string UnknownKey(const nlohmann::json& j, std::initializer_list<const char*> allowed) {
    // j must be an object, as the callers check first. The first key that is not allowed is
    // returned; an empty result means that none was found.
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (IsNote(it.key())) continue;
        bool ok = false;
        for (const char* a : allowed) ok = ok || it.key() == a;
        if (!ok) return it.key();
    }
    return {};
}

// A value of the wrong type also gives the fallback, so callers that want to refuse one test for
// it separately.
std::string StringOr(const nlohmann::json& j, const char* key, const std::string& fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}

} // namespace

/// Resolves {"ref": "<id>"} within one scope of the file being built.
class SceneFileContext : public ReadContext {
public:
    SceneFileContext(const SceneFileBuilder& b, Engine& engine, std::string scope)
        : ReadContext(engine.assets(), engine.project(), engine.types()), builder_(b), scope_(std::move(scope)) {}

    GameObject* ResolveObject(const Json& ref) override {
        if (ref.is_null()) return nullptr;
        if (!ref.is_object() || !ref.contains("ref") || !ref["ref"].is_string())
            throw FieldError("expected {\"ref\": \"<id>\"}, got " + JsonKind(ref));
        const std::string id = ref["ref"].get<std::string>();
        // The scope is put before the id, so a prefab's own references stay within its instance,
        // while the outer file can reach into one with an id such as "door/handle".
        if (GameObject* o = builder_.Lookup(scope_, id)) return o;
        throw FieldError("no object with id \"" + id + "\"");
    }

private:
    const SceneFileBuilder& builder_;
    std::string scope_;
};

SceneFileBuilder::SceneFileBuilder(Scene& scene) : scene_(scene) {}

// Also right when the list starts with a prefab instance: the entry of the prefab's root is stored
// first, and it shares its object with the instance.
GameObject* SceneFileBuilder::first() const { return entries_.empty() ? nullptr : entries_.front().object; }

std::vector<GameObject*> SceneFileBuilder::created() const { return created_; }

GameObject* SceneFileBuilder::Lookup(const std::string& scope, const std::string& id) const {
    auto it = ids_.find(scope + id);
    return it == ids_.end() ? nullptr : it->second;
}

// Has to work before the object exists, for messages from CreateList(): the name then comes from
// the data, or else from the id.
std::string SceneFileBuilder::Where(const Entry& e) const {
    std::string name;
    if (e.object) name = e.object->name;
    else if (e.data && e.data->is_object()) name = StringOr(*e.data, "name", e.localId);
    std::string out = "object \"" + name + "\"";
    out += e.localId.empty() ? " (no id)" : " (id " + e.localId + ")";
    return out;
}

// Does not return. Code after a Fail() relies on that and uses the checked value without another
// test.
void SceneFileBuilder::Fail(const Entry& e, const std::string& message) const {
    const Source& s = sources_[size_t(e.source)];
    throw BuildError{s.file + ": " + Where(e) + ": " + message + s.context};
}

bool SceneFileBuilder::Build(const Json& doc, const std::string& file, bool asPrefab, std::string& error) {
    // Source 0 is the file itself, the index passed to CreateList() below. Entries, ids and
    // sources pile up in the members, so one builder serves a single Build().
    sources_.push_back({file, "", nullptr});
    try {
        if (!doc.is_object()) throw BuildError{file + ": expected {\"objects\": [...]}"};
        if (std::string k = UnknownKey(doc, {"objects"}); !k.empty())
            throw BuildError{file + ": unknown key \"" + k + "\" (a file holds \"objects\")"};
        auto objects = doc.find("objects");
        if (objects == doc.end() || !objects->is_array()) throw BuildError{file + ": expected an \"objects\" list"};
        if (asPrefab && objects->empty()) throw BuildError{file + ": a prefab needs at least its root object"};

        CreateList(*objects, "", 0, asPrefab, 0);
        // Parents wait until all objects exist, since a parent may be listed after its child.
        // Fields wait for the parents, since overrides find their target by its path.
        for (const Entry& e : entries_) SetParent(e);
        for (const Entry& e : entries_) ApplySettings(e);
        for (const Entry& e : entries_) ApplyFields(e);
        // Shown or hidden last, when parents, settings and fields are in place. An instance comes
        // after the contents of its prefab, so its own "active" wins over that of the prefab's
        // root.
        for (const Entry& e : entries_) {
            auto active = e.data->find("active");
            if (active == e.data->end()) continue;
            if (!active->is_boolean()) Fail(e, "active: expected true or false, got " + JsonKind(*active));
            e.object->SetActive(active->get<bool>());
        }
    } catch (const BuildError& b) {
        // The objects made so far are still in the scene; created() lists them for the caller to
        // clear away.
        error = b.message;
        return false;
    } catch (const nlohmann::json::exception& x) {
        // A form no check above foresaw: still a message, never a crash.
        error = file + ": unreadable data: " + x.what();
        return false;
    }
    return true;
}

void SceneFileBuilder::CreateList(const Json& objects, const std::string& scope, int source, bool prefab, int depth) {
    for (size_t i = 0; i < objects.size(); ++i) {
        const Json& j = objects[i];
        Entry e;
        e.data = &j;
        e.scope = scope;
        e.source = source;
        e.inPrefab = prefab;
        e.prefabRoot = prefab && i == 0;
        if (!j.is_object()) {
            const Source& s = sources_[size_t(source)];
            throw BuildError{s.file + ": objects[" + std::to_string(i) + "]: expected an object, got " + JsonKind(j) +
                             s.context};
        }
        if (auto id = j.find("id"); id != j.end()) {
            if (!id->is_string() || id->get<std::string>().empty()) Fail(e, "id: expected a non-empty string");
            e.localId = id->get<std::string>();
            // The contents of an instance "door" are kept under keys such as "door/handle", and a
            // plain id with a slash could collide with one.
            if (e.localId.find('/') != std::string::npos) Fail(e, "id: \"/\" is reserved for prefab contents");
        }
        if (auto name = j.find("name"); name != j.end() && !name->is_string())
            Fail(e, "name: expected a string, got " + JsonKind(*name));
        // Checked per scope, so two instances of one prefab can each hold a "handle".
        if (!e.localId.empty() && ids_.count(scope + e.localId)) Fail(e, "id \"" + e.localId + "\" is used twice");

        if (j.contains("prefab")) {
            if (std::string k = UnknownKey(j, {"id", "prefab", "name", "tag", "layer", "active", "parent", "transform",
                                               "components", "overrides"});
                !k.empty())
                Fail(e, "unknown key \"" + k + "\"");
            const Json& p = j["prefab"];
            if (!p.is_string()) Fail(e, "prefab: expected a path, got " + JsonKind(p));
            const std::string path = p.get<std::string>();
            // The stack holds the prefabs being opened right now, so the same prefab twice side by
            // side is accepted and one inside itself is not.
            if (depth >= kMaxPrefabDepth || std::find(prefabStack_.begin(), prefabStack_.end(), path) != prefabStack_.end())
                Fail(e, "prefab " + path + " contains itself");
            std::string why;
            std::shared_ptr<Prefab> loaded = scene_.engine().assets().Load<Prefab>(path, why);
            if (!loaded) Fail(e, "prefab: " + why);
            const Json& inside = loaded->data();
            if (!inside.is_object() || !inside.contains("objects") || !inside["objects"].is_array() ||
                inside["objects"].empty())
                Fail(e, "prefab " + path + " has no objects");
            // The id becomes the scope of the contents and keeps their keys apart from those of
            // other instances.
            if (e.localId.empty()) Fail(e, "a prefab instance needs an id");
            const Source& outer = sources_[size_t(source)];
            Source inner;
            inner.file = scene_.engine().assets().DisplayPath(path);
            // outer refers into sources_, so it is read before the push_back, which may move the
            // vector. Each level adds the context of the level outside it, so a message names the
            // whole chain of instances.
            inner.context = "; in prefab instance " + Where(e) + " of " + outer.file + outer.context;
            // Entries point into the prefab's data; holding the prefab here keeps that data alive
            // for the later passes.
            inner.prefab = loaded;
            sources_.push_back(std::move(inner));
            const int innerSource = int(sources_.size()) - 1;
            // The contents are added from here on: if entries_ holds 3 entries now, the prefab's
            // root object will be in entry 3.
            const size_t rootIndex = entries_.size();
            prefabStack_.push_back(path);
            CreateList(inside["objects"], scope + e.localId + "/", innerSource, true, depth + 1);
            prefabStack_.pop_back();
            e.object = entries_[rootIndex].object;
            e.instance = true;
            if (auto name = j.find("name"); name != j.end()) e.object->name = name->get<std::string>();
        } else {
            if (std::string k = UnknownKey(j, {"id", "name", "tag", "layer", "active", "parent", "transform", "components"});
                !k.empty())
                Fail(e, "unknown key \"" + k + "\"");
            std::string name = StringOr(j, "name", e.localId.empty() ? "GameObject" : e.localId);
            e.object = &scene_.CreateObject(name);
            created_.push_back(e.object);
        }
        if (!e.localId.empty()) ids_[scope + e.localId] = e.object;
        CreateComponents(e);
        // Added after the contents of an instance, so the later passes apply the prefab's own
        // entries first and the instance's values over them.
        entries_.push_back(std::move(e));
    }
}

void SceneFileBuilder::CreateComponents(Entry& e) {
    auto list = e.data->find("components");
    if (list == e.data->end()) return;
    if (!list->is_array()) Fail(e, "components: expected a list, got " + JsonKind(*list));
    const TypeRegistry& types = scene_.engine().types();
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& c = (*list)[i];
        const std::string at = "components[" + std::to_string(i) + "]";
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            Fail(e, at + ": expected {\"type\": \"<component>\", \"fields\": {...}}");
        if (std::string k = UnknownKey(c, {"type", "enabled", "fields"}); !k.empty())
            Fail(e, at + " (" + c["type"].get<std::string>() + "): unknown key \"" + k + "\"");
        const std::string type = c["type"].get<std::string>();
        if (type == "Transform") {
            // e.components keeps one pointer for each item of the "components" list, because
            // ApplyFields() pairs the two by index. The object already has its Transform, so the
            // item points to that one.
            e.components.push_back(&e.object->transform());
            continue;
        }
        const TypeInfo* info = types.Find(type);
        if (!info) Fail(e, "unknown component type \"" + type + "\"");
        if (!info->create) Fail(e, "component type \"" + type + "\" cannot be made from data");
        e.components.push_back(e.object->AddComponent(info->create()));
    }
}

void SceneFileBuilder::SetParent(const Entry& e) {
    auto parent = e.data->find("parent");
    if (parent == e.data->end() || parent->is_null()) {
        if (e.inPrefab && !e.prefabRoot) Fail(e, "needs a \"parent\": only the first object of a prefab is its root");
        return;
    }
    if (e.prefabRoot) Fail(e, "the first object of a prefab is its root and has no parent");
    if (!parent->is_string()) Fail(e, "parent: expected an id, got " + JsonKind(*parent));
    // Looked up in the entry's own scope; an id such as "door/handle" puts the object under a
    // child inside an instance.
    GameObject* p = Lookup(e.scope, parent->get<std::string>());
    if (!p) Fail(e, "parent: no object with id \"" + parent->get<std::string>() + "\"");
    // Links are made one at a time, so a loop shows at its last link: with A already under B,
    // giving B the parent A fails because A is a child of B.
    if (p->transform().IsChildOf(e.object->transform()))
        Fail(e, "parent \"" + parent->get<std::string>() + "\" would make the object its own ancestor");
    e.object->transform().SetParent(&p->transform(), false);
}

// A key that is absent leaves the object as it is, which for an instance means with the values
// from the prefab.
void SceneFileBuilder::ApplySettings(const Entry& e) {
    const Json& j = *e.data;
    GameObject& o = *e.object;
    Engine& engine = scene_.engine();
    if (auto tag = j.find("tag"); tag != j.end()) {
        if (!tag->is_string() || tag->get<std::string>().empty()) Fail(e, "tag: expected a name, got " + JsonKind(*tag));
        if (tag->get<std::string>() != o.tag()) o.SetTag(tag->get<std::string>());
    }
    if (auto layer = j.find("layer"); layer != j.end()) {
        int index = -1;
        if (layer->is_string()) {
            index = engine.project().LayerIndex(layer->get<std::string>());
            if (index < 0) Fail(e, "layer: no layer named \"" + layer->get<std::string>() + "\"");
        } else if (layer->is_number_integer()) {
            index = layer->get<int>();
            if (index < 0 || index > 31) Fail(e, "layer: " + layer->dump() + " is not in 0..31");
        } else {
            Fail(e, "layer: expected a layer name or number, got " + JsonKind(*layer));
        }
        o.SetLayer(index);
    }
    auto t = j.find("transform");
    if (t == j.end()) return;
    if (!t->is_object()) Fail(e, "transform: expected {\"position\": ..., \"rotation\": ..., \"scale\": ...}");
    if (std::string k = UnknownKey(*t, {"position", "rotation", "scale"}); !k.empty())
        Fail(e, "transform: unknown key \"" + k + "\"");
    SceneFileContext ctx(*this, engine, e.scope);
    // Names the part being read. The find() calls below set it, so a bad scale is reported as
    // "transform.scale: ...".
    const char* key = "";
    try {
        if (auto p = t->find(key = "position"); p != t->end()) {
            Vector3 v;
            Codec<Vector3>::Read(*p, v, ctx);
            FieldRange::WorldCoordinate().Check(v);
            o.transform().SetLocalPosition(v);
        }
        if (auto r = t->find(key = "rotation"); r != t->end()) {
            Quaternion q;
            Codec<Quaternion>::Read(*r, q, ctx);
            o.transform().SetLocalRotation(q);
        }
        if (auto s = t->find(key = "scale"); s != t->end()) {
            Vector3 v;
            Codec<Vector3>::Read(*s, v, ctx);
            FieldRange::Scale().Check(v);
            o.transform().SetLocalScale(v);
        }
    } catch (const FieldError& err) {
        Fail(e, std::string("transform.") + key + ": " + err.what());
    }
}

// spec is an item of "components" or of "overrides"; both use the keys "enabled" and "fields".
// where goes before the type name in messages and is empty except for an override on a child.
void SceneFileBuilder::ApplyComponentFields(const Entry& e, Component& c, const Json& spec, const std::string& where) {
    const TypeRegistry& types = scene_.engine().types();
    const TypeInfo* info = &c == &c.gameObject().transform() ? types.Find("Transform") : types.Find(c);
    const std::string typeName = info ? info->name : std::string("Transform");
    if (auto enabled = spec.find("enabled"); enabled != spec.end()) {
        if (!enabled->is_boolean()) Fail(e, where + typeName + ".enabled: expected true or false, got " + JsonKind(*enabled));
        // A component that is not a Behaviour has no such switch: true is accepted and changes
        // nothing, false is an error.
        if (auto* b = dynamic_cast<Behaviour*>(&c)) b->enabled = enabled->get<bool>();
        else if (!enabled->get<bool>()) Fail(e, where + typeName + " cannot be disabled");
    }
    auto fields = spec.find("fields");
    if (fields == spec.end()) return;
    if (!fields->is_object()) Fail(e, where + typeName + ": \"fields\" must be an object, got " + JsonKind(*fields));
    SceneFileContext ctx(*this, scene_.engine(), e.scope);
    for (auto it = fields->begin(); it != fields->end(); ++it) {
        const FieldInfo* f = info ? info->FindField(it.key()) : nullptr;
        if (!f) Fail(e, where + typeName + "." + it.key() + ": no such field");
        try {
            f->set(c, it.value(), ctx);
        } catch (const FieldError& err) {
            Fail(e, where + typeName + "." + it.key() + ": " + err.what());
        }
    }
}

void SceneFileBuilder::ApplyFields(const Entry& e) {
    if (auto list = e.data->find("components"); list != e.data->end())
        for (size_t i = 0; i < e.components.size(); ++i) ApplyComponentFields(e, *e.components[i], (*list)[i], "");
    // Comes after the instance's own components, and after the prefab's fields, whose entries
    // stand earlier in the list.
    if (e.instance) ApplyOverrides(e);
}

void SceneFileBuilder::ApplyOverrides(const Entry& e) {
    auto list = e.data->find("overrides");
    if (list == e.data->end()) return;
    if (!list->is_array()) Fail(e, "overrides: expected a list, got " + JsonKind(*list));
    const TypeRegistry& types = scene_.engine().types();
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& o = (*list)[i];
        const std::string at = "overrides[" + std::to_string(i) + "]";
        if (!o.is_object()) Fail(e, at + ": expected {\"path\": ..., \"component\": ..., \"fields\": {...}}");
        if (std::string k = UnknownKey(o, {"path", "component", "index", "enabled", "fields"}); !k.empty())
            Fail(e, at + ": unknown key \"" + k + "\"");
        std::string path = StringOr(o, "path", "");
        // StringOr() has turned a path of the wrong type into an empty one, which would mean the
        // prefab's root, so this has to fail before the path is used.
        if (o.contains("path") && !o["path"].is_string()) Fail(e, at + ".path: expected a string");
        GameObject* target = e.object;
        if (!path.empty()) {
            Transform* t = e.object->transform().Find(path);
            if (!t) Fail(e, at + ": no child \"" + path + "\" in the prefab");
            target = &t->gameObject();
        }
        if (!o.contains("component") || !o["component"].is_string())
            Fail(e, at + ": needs the \"component\" it changes");
        const std::string type = o["component"].get<std::string>();
        int index = 0;
        if (auto ix = o.find("index"); ix != o.end()) {
            if (!ix->is_number_integer() || ix->get<int>() < 0) Fail(e, at + ".index: expected a whole number from 0");
            index = ix->get<int>();
        }
        Component* hit = nullptr;
        if (type == "Transform") {
            hit = &target->transform();
        } else {
            if (!types.Find(type)) Fail(e, at + ": unknown component type \"" + type + "\"");
            int seen = 0;
            for (const auto& c : target->components()) {
                const TypeInfo* t = types.Find(*c);
                // seen counts the matches alone. With index 1 and matches at components 2 and 4,
                // the first compares 0 with 1 and is passed over, the second compares 1 with 1 and
                // is taken.
                if (t && t->IsA(type) && seen++ == index) {
                    hit = c.get();
                    break;
                }
            }
        }
        const std::string where = (path.empty() ? std::string() : path + ": ");
        if (!hit) Fail(e, where + "no " + type + " component to override");
        ApplyComponentFields(e, *hit, o, where);
    }
}

} // namespace ct
