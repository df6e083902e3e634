/*
 * Turns the JSON text of a controller into a checked AnimatorController, and answers lookups by
 * name and track values by time. Parse reads the sheet first, then parameters, states, entry and
 * transitions, because each part is checked against the ones before it and names become indexes on
 * the way. The helpers and Parse report bad input by throwing ParseError, which Parse catches and
 * turns into a null result with an error text. The registered loader feeds it files from the asset
 * database.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>

#include "platform/core/AssetDatabase.h"
#include "platform/core/JsonText.h"
#include "platform/render/SpriteSheet.h"

namespace ct {

namespace {
using Json = nlohmann::json;

// Carries the message without the file name; Parse puts the name in front when it catches this.
struct ParseError {
    std::string text;
};

// Accepts booleans as 1 and 0, so flag keys, bool defaults and conditions share the float storage:
// the key [0.4, false] is read as 0.4 and 0.
float Num(const Json& j, const std::string& what) {
    if (j.is_boolean()) return j.get<bool>() ? 1.f : 0.f;
    if (!j.is_number()) throw ParseError{what + ": expected a number"};
    return j.get<float>();
}

// An absent optional key gives an empty string, but a key that is present with the wrong type is
// an error even when it is optional.
std::string Str(const Json& o, const char* key, const std::string& what, bool required = true) {
    auto it = o.find(key);
    if (it == o.end()) {
        if (required) throw ParseError{what + ": missing \"" + key + "\""};
        return {};
    }
    if (!it->is_string()) throw ParseError{what + ": \"" + key + "\" must be a string"};
    return it->get<std::string>();
}

AnimTrack ReadTrack(const Json& t, const std::string& what) {
    AnimTrack track;
    std::string p = Str(t, "property", what);
    if (p == "alpha") track.property = TrackProperty::Alpha;
    else if (p == "active") track.property = TrackProperty::Active;
    else if (p == "enabled") track.property = TrackProperty::Enabled;
    else throw ParseError{what + ": unknown property \"" + p + "\" (alpha, active or enabled)"};
    track.target = Str(t, "target", what, false);
    track.component = Str(t, "component", what, false);
    if (track.property == TrackProperty::Enabled && track.component.empty())
        throw ParseError{what + ": an \"enabled\" track names its \"component\""};
    // Parse takes keys.back() of each track for the state's length, so an empty list must not get
    // past this check.
    if (!t.contains("keys") || !t["keys"].is_array() || t["keys"].empty())
        throw ParseError{what + ": \"keys\" must be a non-empty list of [time, value]"};
    for (const Json& k : t["keys"]) {
        if (!k.is_array() || k.size() != 2) throw ParseError{what + ": each key is [time, value]"};
        track.keys.push_back({Num(k[0], what + " key time"), Num(k[1], what + " key value")});
    }
    // Evaluate relies on ascending times, while the file may list keys in any order. Keys with
    // equal times are ordered by value, not by their place in the file.
    std::sort(track.keys.begin(), track.keys.end());
    return track;
}
} // namespace

// Holds the first value before the first key and the last value after the last. Between keys alpha
// is linear: with (0, 1) and (0.4, 0), t = 0.1 gives 1 + (0 - 1) * 0.1 / 0.4 = 0.75.
float AnimTrack::Evaluate(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().first) return keys.front().second;
    if (t >= keys.back().first) return keys.back().second;
    for (size_t i = 1; i < keys.size(); ++i) {
        // Skips the keys that t has passed. With sorted keys the first one left is at or after t
        // and its predecessor lies strictly before t.
        if (t > keys[i].first) continue;
        const auto& a = keys[i - 1];
        const auto& b = keys[i];
        // Flags step at their key; alpha blends between keys.
        if (property != TrackProperty::Alpha) return a.second;
        float span = b.first - a.first;
        return span <= 0 ? b.second : a.second + (b.second - a.second) * (t - a.first) / span;
    }
    return keys.back().second;
}

// Returns -1 when no state has the name. Parse does not reject duplicates, and the first match
// wins, so a later state of the same name cannot be found by name.
int AnimatorController::FindState(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return int(i);
    return -1;
}

// Conditions store the index returned here, so the parameter list must keep its order once
// transitions have been read.
int AnimatorController::FindParam(const std::string& name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return int(i);
    return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::Parse(const std::string& text, const std::string& file,
                                                               AssetDatabase& assets, std::string& error) {
    Json doc;
    // On this path the error stays as ParseJsonText left it; the failures caught below get the
    // file name added here.
    if (!ParseJsonText(text, file, doc, error)) return nullptr;
    auto c = std::make_shared<AnimatorController>();
    try {
        if (!doc.is_object()) throw ParseError{"the file must hold an object"};
        std::string sheetPath = Str(doc, "sheet", "controller", false);
        if (!sheetPath.empty()) {
            std::string sheetError;
            c->sheet = assets.Load<SpriteSheet>(sheetPath, sheetError);
            if (!c->sheet) throw ParseError{"sheet: " + sheetError};
        }
        // A missing list reads as an empty array, so the optional parts of the file simply skip
        // their loops.
        for (const Json& p : doc.value("parameters", Json::array())) {
            AnimParam param;
            param.name = Str(p, "name", "parameter");
            std::string type = Str(p, "type", "parameter " + param.name);
            if (type == "float") param.type = ParamType::Float;
            else if (type == "bool") param.type = ParamType::Bool;
            else if (type == "trigger") param.type = ParamType::Trigger;
            else if (type == "int") param.type = ParamType::Int;
            else throw ParseError{"parameter " + param.name + ": unknown type \"" + type + "\""};
            if (p.contains("default")) param.defaultValue = Num(p["default"], "parameter " + param.name);
            c->parameters.push_back(param);
        }
        if (!doc.contains("states") || !doc["states"].is_array() || doc["states"].empty())
            throw ParseError{"\"states\" must list at least one state"};
        for (const Json& s : doc["states"]) {
            AnimState st;
            st.name = Str(s, "name", "state");
            std::string what = "state " + st.name;
            st.tag = Str(s, "tag", what, false);
            st.loop = s.value("loop", true);
            if (s.contains("speed")) st.speed = Num(s["speed"], what + " speed");
            st.blendParam = Str(s, "blend", what, false);
            for (const Json& bt : s.value("tags", Json::array())) {
                if (!bt.is_array() || bt.size() != 2 || !bt[1].is_string())
                    throw ParseError{what + ": each blend entry is [threshold, \"tag\"]"};
                st.blendTags.push_back({Num(bt[0], what + " threshold"), bt[1].get<std::string>()});
            }
            std::sort(st.blendTags.begin(), st.blendTags.end());
            for (const Json& e : s.value("events", Json::array())) {
                AnimEvent ev;
                // An event without a time happens at the start of the state, and one without an
                // argument carries a JSON null.
                ev.time = Num(e.value("time", Json(0)), what + " event time");
                ev.operation = Str(e, "operation", what + " event");
                ev.argument = e.value("argument", Json(nullptr));
                st.events.push_back(ev);
            }
            for (const Json& t : s.value("tracks", Json::array())) st.tracks.push_back(ReadTrack(t, what + " track"));

            // Makes a misspelt tag fail at load time. It must also run before the sheet is used
            // below, since the sheet is null when the file names none.
            auto checkTag = [&](const std::string& tag) {
                if (!c->sheet) throw ParseError{what + ": tag \"" + tag + "\" but the controller has no sheet"};
                if (!c->sheet->FindTag(tag)) throw ParseError{what + ": the sheet has no tag \"" + tag + "\""};
            };
            if (!st.tag.empty()) {
                checkTag(st.tag);
                // The length starts as the sum of the tag's frame durations and is then raised to
                // the latest event or last track key: four frames of 0.1 with an event at 0.5 give
                // 0.5. Blend tags are checked but add nothing to it.
                for (const TagFrame& f : c->sheet->TagFrames(st.tag)) st.length += f.duration;
            }
            for (const auto& bt : st.blendTags) checkTag(bt.second);
            for (const AnimEvent& ev : st.events) st.length = std::max(st.length, ev.time);
            for (const AnimTrack& tr : st.tracks) st.length = std::max(st.length, tr.keys.back().first);
            // Works only because all parameters are read before the states.
            if (!st.blendParam.empty() && c->FindParam(st.blendParam) < 0)
                throw ParseError{what + ": unknown blend parameter \"" + st.blendParam + "\""};
            c->states.push_back(std::move(st));
        }
        std::string entry = Str(doc, "entry", "controller", false);
        // Without an entry the first state is used, which exists because an empty state list was
        // refused above.
        c->entry = entry.empty() ? 0 : c->FindState(entry);
        if (c->entry < 0) throw ParseError{"entry state \"" + entry + "\" does not exist"};

        for (const Json& t : doc.value("transitions", Json::array())) {
            AnimTransition tr;
            std::string from = Str(t, "from", "transition");
            std::string to = Str(t, "to", "transition");
            std::string what = "transition " + from + " -> " + to;
            // "any" is stored as -1, the same value FindState gives for an unknown name, so the
            // check below looks at the name again to tell the two apart.
            tr.from = from == "any" ? -1 : c->FindState(from);
            tr.to = c->FindState(to);
            if ((from != "any" && tr.from < 0) || tr.to < 0) throw ParseError{what + ": unknown state"};
            if (t.contains("exitTime")) tr.exitTime = Num(t["exitTime"], what + " exitTime");
            for (const Json& w : t.value("when", Json::array())) {
                if (!w.is_array() || w.size() != 3 || !w[0].is_string() || !w[1].is_string())
                    throw ParseError{what + ": each condition is [\"param\", \"op\", value]"};
                AnimCondition cond;
                cond.param = c->FindParam(w[0].get<std::string>());
                if (cond.param < 0) throw ParseError{what + ": unknown parameter \"" + w[0].get<std::string>() + "\""};
                std::string op = w[1].get<std::string>();
                if (op != "=" && op != ">" && op != "<") throw ParseError{what + ": operator must be =, > or <"};
                cond.op = op[0];
                // Goes through Num, so ["hit", "=", true] is stored as the value 1.
                cond.value = Num(w[2], what + " value");
                tr.conditions.push_back(cond);
            }
            // A negative exitTime means none, even when the file spells it out, so such a
            // transition still needs a condition.
            if (tr.conditions.empty() && tr.exitTime < 0)
                throw ParseError{what + ": needs a condition or an exitTime"};
            c->transitions.push_back(tr);
        }
    } catch (const ParseError& e) {
        error = file + ": " + e.text;
        return nullptr;
    } catch (const Json::exception& e) {
        // Reached when the JSON library itself refuses a value, such as a "loop" that is not a
        // boolean.
        error = file + ": " + e.what();
        return nullptr;
    }
    return c;
}

void RegisterAnimAssets(AssetDatabase& assets) {
    assets.RegisterLoader<AnimatorController>(
        [](AssetDatabase& db, const std::string& path, std::string& error) -> std::shared_ptr<Asset> {
            std::string text;
            if (!db.ReadText(path, text, error)) return nullptr;
            // The "assets/" prefix only serves the messages; the finished controller keeps the
            // plain path it was requested by.
            auto c = AnimatorController::Parse(text, "assets/" + path, db, error);
            if (c) c->SetPath(path);
            return c;
        });
}

} // namespace ct
