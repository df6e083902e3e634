#pragma once
// AnimatorController: the states, parameters and transitions of an animator,
// read from JSON beside the sprite sheets (assets/anim/<name>.json):
//
//   {"sheet": "sprites/characters/player0.json",
//    "parameters": [{"name": "speed", "type": "float"}, {"name": "isJump", "type": "bool"},
//                   {"name": "hit", "type": "trigger"}, {"name": "Blend", "type": "float", "default": 0}],
//    "entry": "idle",
//    "states": [
//      {"name": "idle", "tag": "idle", "loop": true, "speed": 1},
//      {"name": "open", "tag": "open", "loop": false,
//       "events": [{"time": 0.5, "operation": "Boom", "argument": 2}],      // seconds into the state
//       "tracks": [{"property": "alpha", "keys": [[0, 1], [0.4, 0]]},       // sprite alpha, linear
//                  {"property": "active", "target": "Door", "keys": [[0.4, false]]},
//                  {"property": "enabled", "component": "BoxCollider2D", "keys": [[1.0, false]]}]},
//      {"name": "blend", "blend": "Blend", "tags": [[0, "idle"], [0.23, "bottom"], [0.45, "top"]]}],
//    "transitions": [
//      {"from": "idle", "to": "run", "when": [["speed", ">", 0.1]]},
//      {"from": "any", "to": "hit", "when": [["hit", "=", true]]},
//      {"from": "hit", "to": "idle", "exitTime": 1.0}]}
//
// Conditions: a bool or trigger parameter with "=" true/false; a float with ">"
// or "<". "exitTime" is the state's normalised time (1 = one pass) before the
// transition may fire; with conditions too, both must hold. Transitions from
// "any" are checked first and never re-enter the state already playing.
// A "blend" state shows, of its tags, the one with the largest threshold not
// above the float parameter.
// Track targets are child paths of the animator's object ("" is the object).
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Asset.h"

namespace ct {

class SpriteSheet;
class AssetDatabase;

enum class ParamType { Float, Bool, Trigger, Int };

struct AnimParam {
    std::string name;
    ParamType type = ParamType::Float;
    float defaultValue = 0;
};

struct AnimEvent {
    float time = 0;
    std::string operation;
    nlohmann::json argument;
};

enum class TrackProperty { Alpha, Active, Enabled };

struct AnimTrack {
    TrackProperty property = TrackProperty::Alpha;
    std::string target;     // child path; empty for the animator's own object
    std::string component;  // for Enabled
    std::vector<std::pair<float, float>> keys;  // time (s) -> value (bools as 0/1)
    float Evaluate(float t) const;
};

struct AnimState {
    std::string name;
    std::string tag;
    bool loop = true;
    float speed = 1;
    std::string blendParam;
    std::vector<std::pair<float, std::string>> blendTags;
    std::vector<AnimEvent> events;
    std::vector<AnimTrack> tracks;
    /// Seconds of one pass at speed 1 (the tag's frames, or the longest track or event).
    float length = 0;
};

struct AnimCondition {
    int param = -1;
    char op = '=';  // '=', '>', '<'
    float value = 0;
};

struct AnimTransition {
    int from = -1;  // -1: any state
    int to = 0;
    std::vector<AnimCondition> conditions;
    float exitTime = -1;  // < 0: none
};

class AnimatorController : public Asset {
public:
    /// Reads a controller; `file` names it in messages. Loads the sheet through `assets`.
    static std::shared_ptr<AnimatorController> Parse(const std::string& text, const std::string& file,
                                                     AssetDatabase& assets, std::string& error);

    std::shared_ptr<SpriteSheet> sheet;
    std::vector<AnimParam> parameters;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    int entry = 0;

    int FindState(const std::string& name) const;
    int FindParam(const std::string& name) const;
};

/// Registers the loader of "anim/*.json" controllers.
void RegisterAnimAssets(AssetDatabase& assets);

} // namespace ct
