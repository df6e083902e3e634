/*
 * Holds the layer, tag, collision and scene settings and reads them from JSON text. Parse fills a
 * fresh Project section by section, and the first problem is thrown as a ProjectError, which Parse
 * turns into its error text. Layers are read before the collision sections, since those look
 * layers up by name. Collisions live in 32 rows of 32 bits, and SetLayersCollide keeps the two
 * halves of the matrix equal, so a single row answers for a layer.
 */
#include "platform/core/Project.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/JsonText.h"

namespace ct {

using Json = nlohmann::json;

namespace {

// Carries a failure out of Parse's nested lambdas to its one catch block, so the helpers need no
// error returns.
struct ProjectError {
    std::string message;
    int line;
};

/// Fails at the line where `token` first appears in the section `section`.
[[noreturn]] void Fail(const std::string& text, const std::string& section, const std::string& token,
                       const std::string& message, int occurrence = 1) {
    // The section name is searched for in its quoted form, as it stands in the file; an empty
    // section puts no limit on the search.
    int line = LineOfToken(text, token, section.empty() ? std::string() : "\"" + section + "\"", occurrence);
    throw ProjectError{message, line};
}

// A string keeps its quotes when dumped, so the tag Player becomes "Player" with quotes, the form
// the line search needs to find it in the text.
std::string Quoted(const Json& j) { return j.dump(); }

} // namespace

// Only layer 0 starts with a name. Every bit of every row is set, so all pairs collide until a
// setting says otherwise.
Project::Project() {
    layers_[0] = "Default";
    matrix_.fill(0xffffffffu);
}

int Project::LayerIndex(const std::string& name) const {
    // Unnamed layers hold empty strings, so without this test an empty name would match the first
    // unnamed layer.
    if (name.empty()) return -1;
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i] == name) return int(i);
    return -1;
}

const std::string& Project::LayerName(int layer) const {
    // The function returns a reference, so a layer out of range needs an empty string that
    // outlives the call.
    static const std::string none;
    return layer >= 0 && layer < 32 ? layers_[size_t(layer)] : none;
}

bool Project::HasTag(const std::string& tag) const {
    return tag == "Untagged" || std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

bool Project::LayersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    // Bit b of row a is the answer: for layers 8 and 9, row 8 is shifted right by 9 and its lowest
    // bit is read.
    return (matrix_[size_t(a)] >> b) & 1u;
}

void Project::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    if (collide) {
        // Both rows change together. Joining 8 and 9 sets bit 9 in row 8 and bit 8 in row 9;
        // writing just one would make the answer depend on the argument order.
        matrix_[size_t(a)] |= 1u << b;
        matrix_[size_t(b)] |= 1u << a;
    } else {
        matrix_[size_t(a)] &= ~(1u << b);
        matrix_[size_t(b)] &= ~(1u << a);
    }
}

int Project::BuildIndex(const std::string& scene) const {
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i] == scene) return int(i);
    return -1;
}

bool Project::Parse(const std::string& text, const std::string& file, std::string& error) {
    Json doc;
    if (!ParseJsonText(text, file, doc, error)) return false;
    // Everything is read into a default Project that replaces this one only at the end, so a
    // failure halfway leaves the current settings alone. On success, settings the text omits go
    // back to their defaults, and tags added through AddTag are dropped.
    Project next;
    try {
        if (!doc.is_object()) throw ProjectError{"expected an object of settings", 1};
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            static const char* const known[] = {"layers", "tags", "collisions", "ignore", "only", "scenes", "startScene"};
            const std::string& key = it.key();
            if (!key.empty() && key[0] == '_') continue;  // notes
            if (std::find(std::begin(known), std::end(known), key) == std::end(known))
                Fail(text, "", "\"" + key + "\"", "unknown setting \"" + key + "\"");
        }

        if (auto layers = doc.find("layers"); layers != doc.end()) {
            // The built-in "Default" must go first, or a file that names a layer "Default" itself
            // would be refused as using the name twice.
            next.layers_.fill({});
            // `token` is what the line search looks for: the key, or the name in a list.
            auto name = [&](int index, const Json& v, const std::string& token) {
                if (!v.is_string()) Fail(text, "layers", token, "layer " + std::to_string(index) + " needs a name");
                std::string n = v.get<std::string>();
                // An empty name just leaves the layer unnamed, so it may occur more than once. For
                // a list, the error asks for the second occurrence, which is the repeat and not
                // the first use.
                if (!n.empty() && next.LayerIndex(n) >= 0)
                    Fail(text, "layers", token, "layer name \"" + n + "\" is used twice", token == Quoted(v) ? 2 : 1);
                next.layers_[size_t(index)] = n;
            };
            if (layers->is_object()) {
                for (auto it = layers->begin(); it != layers->end(); ++it) {
                    const std::string& k = it.key();
                    int index = -1;
                    // At most two characters, all digits, reach stoi, so it can neither throw nor
                    // overflow. "123" and "-1" leave index at -1, while "40" converts and is
                    // refused by the range test below.
                    if (!k.empty() && k.size() <= 2 && std::all_of(k.begin(), k.end(), [](unsigned char ch) { return ch >= '0' && ch <= '9'; })) index = std::stoi(k);
                    if (index < 0 || index > 31)
                        Fail(text, "layers", "\"" + k + "\"", "layer number \"" + k + "\" is not in 0..31");
                    name(index, it.value(), "\"" + k + "\"");
                }
            } else if (layers->is_array()) {
                // The size is checked before any name is stored, because the position in the list
                // is the index into the 32-element array.
                if (layers->size() > 32) Fail(text, "layers", "", "more than 32 layers");
                for (size_t i = 0; i < layers->size(); ++i) name(int(i), (*layers)[i], Quoted((*layers)[i]));
            } else {
                Fail(text, "", "\"layers\"", "\"layers\" must map numbers to names");
            }
        }

        if (auto tags = doc.find("tags"); tags != doc.end()) {
            if (!tags->is_array()) Fail(text, "", "\"tags\"", "\"tags\" must be a list of names");
            for (const Json& t : *tags) {
                if (!t.is_string() || t.get<std::string>().empty())
                    Fail(text, "tags", Quoted(t), "a tag must be a non-empty name");
                if (next.HasTag(t.get<std::string>())) Fail(text, "tags", Quoted(t), "tag " + Quoted(t) + " is listed twice", 2);
                next.tags_.push_back(t.get<std::string>());
            }
        }

        // Turns a layer name or number into an index. A string is always taken as a name, so "9"
        // in quotes looks for a layer called 9, while a bare 9 is the layer number.
        auto layerOf = [&](const std::string& section, const Json& v) {
            if (v.is_string()) {
                int i = next.LayerIndex(v.get<std::string>());
                if (i < 0) Fail(text, section, Quoted(v), "no layer named " + Quoted(v));
                return i;
            }
            if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() <= 31) return v.get<int>();
            Fail(text, section, Quoted(v), "expected a layer name or number 0..31, got " + Quoted(v));
        };
        auto pairs = [&](const char* section, bool collide) {
            auto list = doc.find(section);
            if (list == doc.end()) return;
            if (!list->is_array()) Fail(text, "", std::string("\"") + section + "\"", std::string("\"") + section + "\" must be a list of layer pairs");
            for (const Json& p : *list) {
                // The error is located by the entry's first element where there is one, otherwise
                // by an opening bracket.
                if (!p.is_array() || p.size() != 2)
                    Fail(text, section, p.is_array() && !p.empty() ? Quoted(p[0]) : "[",
                         "expected a pair [\"LayerA\", \"LayerB\"], got " + Quoted(p));
                next.SetLayersCollide(layerOf(section, p[0]), layerOf(section, p[1]), collide);
            }
        };
        // The order of these steps decides the result: the matrix is emptied, listed pairs are
        // joined, then ignored pairs are removed, so a pair in both lists does not collide. An
        // empty "collisions" list still empties the matrix.
        if (doc.contains("collisions")) next.matrix_.fill(0);
        pairs("collisions", true);
        pairs("ignore", false);
        if (auto only = doc.find("only"); only != doc.end()) {
            if (!only->is_object()) Fail(text, "", "\"only\"", "\"only\" must map a layer to the layers it collides with");
            for (auto it = only->begin(); it != only->end(); ++it) {
                int layer = layerOf("only", Json(it.key()));
                if (!it.value().is_array()) Fail(text, "only", "\"" + it.key() + "\"", "\"only\" entries must be lists of layers");
                // Clears the layer's row and its bit in every other row before the listed layers
                // are joined again. The layer also stops colliding with itself unless its own list
                // names it.
                for (int other = 0; other < 32; ++other) next.SetLayersCollide(layer, other, false);
                for (const Json& o : it.value()) next.SetLayersCollide(layer, layerOf("only", o), true);
            }
        }

        if (auto scenes = doc.find("scenes"); scenes != doc.end()) {
            if (!scenes->is_array()) Fail(text, "", "\"scenes\"", "\"scenes\" must be a list of scene names");
            for (const Json& s : *scenes) {
                if (!s.is_string() || s.get<std::string>().empty())
                    Fail(text, "scenes", Quoted(s), "a scene must be a non-empty name, got " + Quoted(s));
                if (next.BuildIndex(s.get<std::string>()) >= 0)
                    Fail(text, "scenes", Quoted(s), "scene " + Quoted(s) + " is listed twice", 2);
                next.scenes_.push_back(s.get<std::string>());
            }
        }
        if (auto start = doc.find("startScene"); start != doc.end()) {
            if (!start->is_string()) Fail(text, "", "\"startScene\"", "\"startScene\" must be a scene name");
            next.startScene_ = start->get<std::string>();
            // The start scene is checked against the list only if there is one; without scenes,
            // any string is accepted.
            if (!next.scenes_.empty() && next.BuildIndex(next.startScene_) < 0)
                Fail(text, "", "\"startScene\"", "start scene \"" + next.startScene_ + "\" is not in \"scenes\"");
        } else if (!next.scenes_.empty()) {
            next.startScene_ = next.scenes_.front();
        }
    } catch (const ProjectError& e) {
        error = file + (e.line > 0 ? ": line " + std::to_string(e.line) : std::string()) + ": " + e.message;
        return false;
    }
    *this = std::move(next);
    return true;
}

} // namespace ct
