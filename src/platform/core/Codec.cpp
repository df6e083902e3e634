/*
 * Turns field values into JSON and back, one Codec specialisation per C++ type, and resolves the
 * references that such values contain. Write yields a form that Read accepts. Read checks the JSON
 * first, throws FieldError when it does not fit, and assigns its target last, so a failed read
 * leaves the old value in place. The small helpers do the shared checking and build the error
 * texts. Objects, assets, layers and types are looked up through the ReadContext, while the
 * WriteContext names objects on the way out; ResolveComponent and ComponentRef are a pair and must
 * agree on how components are matched and counted.
 */
#include "platform/core/Codec.h"

#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cxxabi.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Project.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"

namespace ct {

// Gives the "got ..." half of the error messages. Strings are cut after 24 bytes so that a long
// value cannot swamp the message; arrays show only their length.
std::string JsonKind(const Json& v) {
    switch (v.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return v.get<bool>() ? "true" : "false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "the number " + v.dump();
    case Json::value_t::string: {
        std::string s = v.get<std::string>();
        if (s.size() > 24) s = s.substr(0, 24) + "...";
        return "the string \"" + s + "\"";
    }
    case Json::value_t::array: return "an array of " + std::to_string(v.size());
    case Json::value_t::object: return "an object";
    default: return "an unreadable value";
    }
}

// Names are compared exactly, including case, and the first equal one wins. A whole number is
// returned as given, without consulting `names`.
int EnumIndex(const Json& v, const std::vector<std::string>& names) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == s) return int(i);
        std::string all;
        for (const std::string& n : names) all += (all.empty() ? "" : ", ") + n;
        throw FieldError("unknown value \"" + s + "\" (one of " + all + ")");
    }
    if (v.is_number_integer()) return v.get<int>();
    throw FieldError("expected a name or a number, got " + JsonKind(v));
}

namespace {

// Works in double so that the size can be tested before narrowing: 1e39 is a finite double but
// exceeds FLT_MAX, about 3.4e38, so it is refused.
float Number(const Json& j, const char* what) {
    if (!j.is_number()) throw FieldError(std::string("expected ") + what + ", got " + JsonKind(j));
    double d = j.get<double>();
    if (!std::isfinite(d)) throw FieldError(std::string("expected ") + what + ", got a value out of range");
    // Beyond the float range the value would silently become an infinity.
    if (std::fabs(d) > double(FLT_MAX))
        throw FieldError("the number " + j.dump() + " is too large for a float");
    return float(d);
}

/// Reads a fixed list of numbers given as [a, b, ...] or {"a": .., "b": ..}.
/// `required` of them must be present; the rest keep their value.
void Numbers(const Json& j, const char* const* keys, float* out, size_t count, size_t required, const char* form) {
    // Entries the array leaves out keep what the caller put in `out`. With count 3 and required 2,
    // [5, 6] sets out[0] and out[1] and leaves out[2] alone. Callers pass a local array, so a
    // throw halfway does not touch the field itself.
    if (j.is_array()) {
        if (j.size() < required || j.size() > count)
            throw FieldError(std::string("expected ") + form + ", got " + JsonKind(j));
        for (size_t i = 0; i < j.size(); ++i) out[i] = Number(j[i], "a number");
        return;
    }
    if (j.is_object()) {
        // Unknown keys are refused before any value is read. Otherwise a misspelt optional key
        // would be skipped and its default used without notice.
        for (auto it = j.begin(); it != j.end(); ++it) {
            size_t k = 0;
            while (k < count && it.key() != keys[k]) ++k;
            if (k == count) throw FieldError(std::string("unknown key \"") + it.key() + "\" in " + form);
        }
        for (size_t i = 0; i < count; ++i) {
            auto it = j.find(keys[i]);
            if (it == j.end()) {
                if (i < required) throw FieldError(std::string("missing \"") + keys[i] + "\" in " + form);
                continue;
            }
            out[i] = Number(*it, "a number");
        }
        return;
    }
    throw FieldError(std::string("expected ") + form + ", got " + JsonKind(j));
}

// Shared by the vectors and the quaternion. The count passed to Numbers decides how many names are
// valid, so a Vector2 given a "z" is refused.
const char* const kXyzw[] = {"x", "y", "z", "w"};
const char* const kRgba[] = {"r", "g", "b", "a"};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Demangled(const char* name) {
    int status = 0;
    // The returned buffer is allocated with malloc and belongs to the caller, so it is copied into
    // `out` and then released with free. On failure the raw name is used, and free accepts the
    // null pointer.
    char* d = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string out = status == 0 && d ? d : name;
    std::free(d);
    if (out.rfind("ct::", 0) == 0) out = out.substr(4);
    return out;
}

/// The registered name a component reference writes; "Transform" for the transform.
std::string TypeNameOf(const Component& c) {
    // A registered type's name comes first. The transform is recognised by address, so it gets a
    // name even without a registry entry. An empty result tells ComponentRef to leave out the
    // type.
    if (const TypeInfo* t = c.Type()) return t->name;
    if (&c == &c.gameObject().transform()) return "Transform";
    return {};
}

// Used both to count components when a reference is written and to find them when it is read. A
// change here shifts the meaning of "index" on both sides.
bool Matches(const Component& c, const std::string& typeName, const TypeRegistry& types) {
    if (typeName == "Transform" && &c == &c.gameObject().transform()) return true;
    const TypeInfo* t = types.Find(c);
    return t && t->IsA(typeName);
}

} // namespace

Json Codec<int>::Write(const int& v, WriteContext&) { return v; }
void Codec<int>::Read(const Json& j, int& v, ReadContext&) {
    if (j.is_number_integer()) {
        // Json stores signed and unsigned integers separately, so each is compared in its own
        // 64-bit type. The test must precede get<int>(), which would narrow without complaint:
        // 3000000000 is refused here instead of turning negative.
        if (j.is_number_unsigned() ? j.get<uint64_t>() > uint64_t(INT32_MAX)
                                   : (j.get<int64_t>() < INT32_MIN || j.get<int64_t>() > INT32_MAX))
            throw FieldError("the number " + j.dump() + " is out of range for an int");
        v = j.get<int>();
        return;
    }
    // 3.0 is a whole number too, as editors sometimes write it.
    if (j.is_number_float()) {
        double d = j.get<double>();
        // The magnitude test keeps the cast to int defined. 3.0 passes, 3.5 fails the floor test
        // and 2147483648.0 fails the size test.
        if (d == std::floor(d) && std::fabs(d) <= double(INT32_MAX)) {
            v = int(d);
            return;
        }
        throw FieldError("expected a whole number, got " + JsonKind(j));
    }
    throw FieldError("expected a whole number, got " + JsonKind(j));
}

namespace {
// The shortest decimal that reads back as the same float: -19.62, not -19.6200008392334.
Json Short(float v) {
    // JSON has no notation for NaN or infinity, so 0 is written in their place.
    if (!std::isfinite(v)) return Json(0.0);
    char buf[32];
    // to_chars picks the shortest digits for the float, and strtod turns them into the double that
    // prints the same way. It writes no terminating zero, hence the string built from buf to end
    // before strtod.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    if (ec != std::errc()) return Json(double(v));
    return Json(std::strtod(std::string(buf, end).c_str(), nullptr));
}
} // namespace

Json Codec<float>::Write(const float& v, WriteContext&) { return Short(v); }
void Codec<float>::Read(const Json& j, float& v, ReadContext&) { v = Number(j, "a number"); }

Json Codec<bool>::Write(const bool& v, WriteContext&) { return v; }
void Codec<bool>::Read(const Json& j, bool& v, ReadContext&) {
    // Numbers are not converted: 0 and 1 are refused.
    if (!j.is_boolean()) throw FieldError("expected true or false, got " + JsonKind(j));
    v = j.get<bool>();
}

Json Codec<std::string>::Write(const std::string& v, WriteContext&) { return v; }
void Codec<std::string>::Read(const Json& j, std::string& v, ReadContext&) {
    if (!j.is_string()) throw FieldError("expected a string, got " + JsonKind(j));
    v = j.get<std::string>();
}

Json Codec<Vector2>::Write(const Vector2& v, WriteContext&) { return Json::array({Short(v.x), Short(v.y)}); }
void Codec<Vector2>::Read(const Json& j, Vector2& v, ReadContext&) {
    float f[2] = {0, 0};
    Numbers(j, kXyzw, f, 2, 2, "[x, y]");
    v = {f[0], f[1]};
}

Json Codec<Vector3>::Write(const Vector3& v, WriteContext&) { return Json::array({Short(v.x), Short(v.y), Short(v.z)}); }
void Codec<Vector3>::Read(const Json& j, Vector3& v, ReadContext&) {
    float f[3] = {0, 0, 0};
    // Only x and y are required. A missing z becomes 0 and does not keep the field's earlier
    // value: [1, 2] reads as (1, 2, 0).
    Numbers(j, kXyzw, f, 3, 2, "[x, y, z]");
    v = {f[0], f[1], f[2]};
}

Json Codec<Color>::Write(const Color& v, WriteContext&) { return Json::array({Short(v.r), Short(v.g), Short(v.b), Short(v.a)}); }
void Codec<Color>::Read(const Json& j, Color& v, ReadContext&) {
    if (j.is_string()) {
        // "#rrggbb" or "#rrggbbaa"
        std::string s = j.get<std::string>();
        // The leading '#' is optional; what follows must be exactly 6 or 8 digits.
        if (!s.empty() && s[0] == '#') s = s.substr(1);
        if (s.size() != 6 && s.size() != 8) throw FieldError("expected a colour \"#rrggbb\", got " + JsonKind(j));
        float ch[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < s.size() / 2; ++i) {
            // Two hex digits make one channel. "#ff8000" gives 255, 128 and 0, so about (1, 0.502,
            // 0), and alpha stays at its initial 1.
            int hi = HexDigit(s[2 * i]), lo = HexDigit(s[2 * i + 1]);
            if (hi < 0 || lo < 0) throw FieldError("expected a colour \"#rrggbb\", got " + JsonKind(j));
            ch[i] = float(hi * 16 + lo) / 255.f;
        }
        v = {ch[0], ch[1], ch[2], ch[3]};
        return;
    }
    float f[4] = {1, 1, 1, 1};
    Numbers(j, kRgba, f, 4, 3, "[r, g, b, a]");
    // A channel above 1 means the whole colour is written in 0..255.
    bool bytes = f[0] > 1 || f[1] > 1 || f[2] > 1 || f[3] > 1;
    // An alpha that was not given already holds the default 1 and must not be scaled: [255, 128,
    // 0] would otherwise end with alpha 1/255, nearly invisible. A given alpha is scaled with the
    // rest, so in [255, 128, 0, 1] it does become 1/255.
    bool alphaGiven = (j.is_array() && j.size() == 4) || (j.is_object() && j.contains("a"));
    if (bytes)
        for (int i = 0; i < 4; ++i)
            if (i < 3 || alphaGiven) f[i] /= 255.f;
    for (float c : f)
        if (c < 0) throw FieldError("colour channels cannot be negative");
    v = {f[0], f[1], f[2], f[3]};
}

Json Codec<Quaternion>::Write(const Quaternion& v, WriteContext&) { return Json::array({Short(v.x), Short(v.y), Short(v.z), Short(v.w)}); }
void Codec<Quaternion>::Read(const Json& j, Quaternion& v, ReadContext&) {
    if (j.is_object() && j.contains("euler")) {
        // Euler angles and x, y, z, w keys describe the same rotation in two ways, so mixing them
        // is refused.
        if (j.size() != 1) throw FieldError("expected {\"euler\": [x, y, z]} alone");
        float f[3] = {0, 0, 0};
        Numbers(j["euler"], kXyzw, f, 3, 3, "euler angles [x, y, z]");
        v = Quaternion::Euler(f[0], f[1], f[2]);
        return;
    }
    float f[4] = {0, 0, 0, 1};
    Numbers(j, kXyzw, f, 4, 4, "[x, y, z, w] or {\"euler\": [x, y, z]}");
    float len = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2] + f[3] * f[3]);
    // Dividing by a length near zero would give no usable direction. Other lengths are accepted
    // because the result goes through Normalized: [0, 0, 0, 2] means the same as [0, 0, 0, 1].
    if (len < 1e-6f) throw FieldError("a rotation cannot be a zero quaternion");
    v = Quaternion(f[0], f[1], f[2], f[3]).Normalized();
}

Json Codec<LayerMask>::Write(const LayerMask& v, WriteContext&) { return v.value; }
void Codec<LayerMask>::Read(const Json& j, LayerMask& v, ReadContext& r) {
    if (j.is_number_integer()) {
        // -1 is the usual way to say "every layer".
        int64_t n = j.is_number_unsigned() ? int64_t(j.get<uint64_t>() & 0xffffffffu) : j.get<int64_t>();
        if (n < INT32_MIN || n > int64_t(UINT32_MAX)) throw FieldError("layer mask " + j.dump() + " is out of range");
        // The conversion wraps modulo 2^32, so -1 sets all 32 bits and -2 sets all but bit 0.
        v = LayerMask(uint32_t(n));
        return;
    }
    if (!j.is_array()) throw FieldError("expected a layer mask (a number or a list of layer names), got " + JsonKind(j));
    // An empty list gives a mask of no layers, and naming a layer twice has no further effect
    // because bits are combined with OR.
    uint32_t bits = 0;
    for (const Json& e : j) {
        int layer = -1;
        if (e.is_string()) {
            layer = r.project.LayerIndex(e.get<std::string>());
            if (layer < 0) throw FieldError("no layer named \"" + e.get<std::string>() + "\"");
        } else if (e.is_number_integer()) {
            layer = e.get<int>();
            // Checked before the shift below, which is undefined for negative counts or counts of
            // 32 and more on a 32-bit value.
            if (layer < 0 || layer > 31) throw FieldError("layer " + e.dump() + " is out of range 0..31");
        } else {
            throw FieldError("expected a layer name, got " + JsonKind(e));
        }
        // Layers 0 and 3 give 1 | 8 = 9.
        bits |= 1u << layer;
    }
    v = LayerMask(bits);
}

// A scene object takes precedence over a prefab. A template with neither is written as null, which
// Read turns back into an empty Template.
Json Codec<Template>::Write(const Template& v, WriteContext& w) {
    if (const GameObject* o = v.sceneObject()) return w.RefTo(o);
    if (v.prefab()) return Json{{"prefab", v.prefab()->path()}};
    return nullptr;
}
void Codec<Template>::Read(const Json& j, Template& v, ReadContext& r) {
    if (j.is_null()) {
        v = Template();
        return;
    }
    if (j.is_object() && j.contains("prefab")) {
        const Json& p = j["prefab"];
        if (!p.is_string() || j.size() != 1) throw FieldError("expected {\"prefab\": \"<path>\"}, got " + JsonKind(j));
        std::string error;
        // The prefab is loaded during the read, so a bad path is reported here with the loader's
        // own message and the field keeps its old template.
        std::shared_ptr<Prefab> prefab = r.assets.Load<Prefab>(p.get<std::string>(), error);
        if (!prefab) throw FieldError(error);
        v = Template(std::shared_ptr<const Prefab>(std::move(prefab)));
        return;
    }
    if (j.is_object() && j.contains("ref")) {
        v = Template(r.ResolveObject(j));
        return;
    }
    throw FieldError("expected a template {\"prefab\": \"<path>\"} or {\"ref\": \"<id>\"}, got " + JsonKind(j));
}

namespace {
/// Arguments keep references as {"ref": <instance id>}: every reference found
/// in `j` is resolved through `r` and written back in that form.
Json ToRuntimeForm(const Json& j, ReadContext& r) {
    if (j.is_object()) {
        // The presence of "ref" alone marks an object as a reference. The whole object is copied
        // and only the id replaced, so keys such as "component" survive. A reference that resolves
        // to no object becomes null.
        if (j.contains("ref")) {
            GameObject* o = r.ResolveObject(j);
            if (!o) return nullptr;
            Json out = j;
            out["ref"] = o->InstanceId();
            return out;
        }
        // Other objects and arrays are rebuilt member by member, so references are found at any
        // depth; plain values come back unchanged.
        Json out = Json::object();
        for (auto it = j.begin(); it != j.end(); ++it) out[it.key()] = ToRuntimeForm(it.value(), r);
        return out;
    }
    if (j.is_array()) {
        Json out = Json::array();
        for (const Json& e : j) out.push_back(ToRuntimeForm(e, r));
        return out;
    }
    return j;
}
} // namespace

Json Codec<EventList>::Write(const EventList& v, WriteContext& w) {
    Json a = Json::array();
    for (const EventCall& c : v.calls) {
        Json e = {{"target", w.RefTo(c.target.get())}, {"operation", c.operation}};
        // The optional keys are written only when they carry something; Read leaves the matching
        // members at their defaults when they are absent.
        if (!c.component.empty()) e["component"] = c.component;
        if (!c.argument.is_null()) e["argument"] = c.argument;
        a.push_back(std::move(e));
    }
    return a;
}
void Codec<EventList>::Read(const Json& j, EventList& v, ReadContext& r) {
    if (j.is_null()) {
        v.calls.clear();
        return;
    }
    if (!j.is_array()) throw FieldError("expected a list of calls, got " + JsonKind(j));
    // Calls are collected here and moved into `v` at the end, so one bad entry does not leave a
    // half-replaced list.
    EventList out;
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& e = j[i];
        std::string at = "call " + std::to_string(i) + ": ";
        if (!e.is_object()) throw FieldError(at + "expected {\"target\": ..., \"operation\": ...}, got " + JsonKind(e));
        for (auto it = e.begin(); it != e.end(); ++it)
            if (it.key() != "target" && it.key() != "component" && it.key() != "operation" && it.key() != "argument")
                throw FieldError(at + "unknown key \"" + it.key() + "\"");
        auto op = e.find("operation");
        if (op == e.end() || !op->is_string() || op->get<std::string>().empty())
            throw FieldError(at + "needs an \"operation\" name");
        auto target = e.find("target");
        // The key must be present even for a call without an object, where its value is null.
        if (target == e.end()) throw FieldError(at + "needs a \"target\"");
        EventCall call;
        try {
            call.target = r.ResolveObject(*target);
            auto comp = e.find("component");
            if (comp != e.end()) {
                if (!comp->is_string()) throw FieldError("\"component\" must be a type name, got " + JsonKind(*comp));
                call.component = comp->get<std::string>();
                // "GameObject" names the object itself and not a component, so it is let through
                // without a registry lookup, as is an empty name.
                if (!call.component.empty() && call.component != "GameObject" && !r.types.Find(call.component))
                    throw FieldError("unknown component type \"" + call.component + "\"");
            }
            auto arg = e.find("argument");
            if (arg != e.end()) call.argument = ToRuntimeForm(*arg, r);
        } catch (const FieldError& err) {
            // Adds the position, counted from 0, to errors thrown by the nested lookups; the
            // checks above already include it.
            throw FieldError(at + err.what());
        }
        call.operation = op->get<std::string>();
        out.calls.push_back(std::move(call));
    }
    v = std::move(out);
}

Json Codec<Json>::Write(const Json& v, WriteContext&) { return v; }
// Kept as it stands: references inside are not resolved, unlike those in an EventList argument.
void Codec<Json>::Read(const Json& j, Json& v, ReadContext&) { v = j; }

// Finds the object first, then the component on it. Without "component" the first one that `cast`
// accepts is taken; with it, the type name and "index" select one, which `cast` must then accept.
// A null value or an object resolved to null gives null, while every other mismatch throws.
Component* ReadContext::ResolveComponent(const Json& v, const std::type_info& wanted,
                                         Component* (*cast)(Component*), const char* wantedName) {
    if (v.is_null()) return nullptr;
    const TypeInfo* wantedInfo = types.Find(std::type_index(wanted));
    // Used only in messages; an unregistered wanted type falls back to its demangled C++ name.
    std::string wantedLabel = wantedInfo ? wantedInfo->name : Demangled(wantedName);
    if (!v.is_object() || !v.contains("ref"))
        throw FieldError("expected {\"ref\": \"<id>\", \"component\": \"" + wantedLabel + "\"}, got " + JsonKind(v));
    GameObject* o = ResolveObject(v);
    if (!o) return nullptr;

    auto comp = v.find("component");
    if (comp == v.end()) {
        for (const auto& c : o->components())
            if (Component* hit = cast(c.get())) return hit;
        throw FieldError("object \"" + o->name + "\" has no " + wantedLabel);
    }
    if (!comp->is_string()) throw FieldError("\"component\" must be a type name, got " + JsonKind(*comp));
    const std::string typeName = comp->get<std::string>();
    // "Transform" is exempt because Matches can recognise it by address without a registry entry.
    if (typeName != "Transform" && !types.Find(typeName))
        throw FieldError("unknown component type \"" + typeName + "\"");
    int index = 0;
    if (auto ix = v.find("index"); ix != v.end()) {
        if (!ix->is_number_integer() || ix->get<int>() < 0)
            throw FieldError("\"index\" must be a whole number from 0, got " + JsonKind(*ix));
        index = ix->get<int>();
    }
    int seen = 0;
    for (const auto& c : o->components()) {
        if (!Matches(*c, typeName, types)) continue;
        // Skips the first `index` matches. With index 1 the first match sees 0 < 1 and is passed
        // over, the second sees 1 < 1 and is taken.
        if (seen++ < index) continue;
        Component* hit = cast(c.get());
        // The selected component must fit the field's type. The search does not go on to a later
        // match, since that would quietly return a different component from the one named.
        if (!hit) throw FieldError(typeName + " on \"" + o->name + "\" is not a " + wantedLabel);
        return hit;
    }
    throw FieldError("object \"" + o->name + "\" has no " + typeName +
                     (index > 0 ? " number " + std::to_string(index) : std::string()));
}

Json WriteContext::ComponentRef(const Component* c) {
    if (!c) return nullptr;
    Json j = RefTo(&c->gameObject());
    // When RefTo gives null it is returned as is; adding a key would turn it into an object
    // without a "ref".
    if (!j.is_object()) return j;
    std::string typeName = TypeNameOf(*c);
    if (typeName.empty()) return j;  // unregistered class: the reader takes the first of the wanted type
    j["component"] = typeName;
    // Several components of one type on an object: say which one.
    int index = 0;
    const TypeRegistry& types = c->engine().types();
    for (const auto& other : c->gameObject().components()) {
        // Counts only the matches before `c`, in the order ResolveComponent walks them. The second
        // of two equal components gets index 1; the first gets 0, which is left out because the
        // reader assumes it.
        if (other.get() == c) break;
        if (Matches(*other, typeName, types)) ++index;
    }
    if (index > 0) j["index"] = index;
    return j;
}

} // namespace ct
