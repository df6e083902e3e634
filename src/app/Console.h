#pragma once
// Console: the automation console. Tests, level checks, benchmarks and anyone
// debugging a level drive the game through it, from a script file (--script),
// standard input (--console) or in-process (Execute).
//
// One command a line; each is answered by exactly one JSON object on one line:
//   {"ok": true, ...}  or  {"ok": false, "error": "..."}
// Blank lines and lines starting with '#' are skipped and get no answer.
// A token with spaces (an object named "Main Camera") is written as a JSON
// string: get "Main Camera" Transform position.
//
//   load <scene>                            load a scene now (by name); the answer says
//                                           how long it took (loadMs)
//   frames <n>                              run n frames of 1/60 s
//   seconds <s>                             run frames of 1/60 s until s seconds passed
//   until <path> <Component> <field> <op> <value> [<s>]
//                                           run frames of 1/60 s until the field passes the
//                                           test (< <= > >= == !=; "position.x" or "[n]"
//                                           picks a part), at most s seconds (default 60).
//                                           The object may appear later. Not reached in
//                                           time: ok false, and the frames have run.
//   timescale <v>                           set the time scale (0 pauses)
//   get <path> <Component> <field>          a field's value as JSON; an Animator also
//                                           has "state" (the playing state) and
//                                           "parameters" (every parameter by name)
//   set <path> <Component> <field> <json>   write a field; answers the value read back
//   fields <path> <Component>               every field with its value
//   call <path> <Component> <operation> [<json>]   call an operation
//   press|release|click <path>              OnPointerDown / OnPointerUp / OnPointerClick
//                                           of every live component on the object that has it
//   drag <path> <dx> <dy>                   a drag of the object by (dx, dy) screen pixels
//                                           (y up), from its centre: OnBeginDrag, OnDrag
//                                           and OnEndDrag of its drag handlers
//   find <path>                             exists, active, tag, layer, components, children
//   tree                                    every object's path, parents first
//   log                                     log lines written since the last `log`
//   screenshot <file.png>                   draw the current state and save it (PNG; the
//                                           answer has its size). Without a working
//                                           renderer the file is a black picture and
//                                           the answer says "blank": true
//   stats                                   frame counters averaged over the frames run
//                                           since the last `stats` (StatsLog.h): frames,
//                                           draw calls, milliseconds per phase, the
//                                           slowest frame (slowestFrameMs)
//   mapshot <file.png> [<px per unit>]      the whole level's world in one picture (headless;
//                                           8 px a unit by default), spawn, finish, crystals
//                                           and gates outlined; the game goes on as it was
//   store get|set|delete <key> [<value>]    the saved-data store; a set or delete that
//                                           could not be written to the file answers
//                                           ok false (the value is kept for this run)
//   quit                                    stop reading commands
//
// Paths are as Scene::Find takes them ("Canvas/HUD/Score"). Values use the
// field's JSON form (Codec.h). References read as {"ref": <instance id>} or
// {"ref": "<path>"}; they are written as {"ref": <instance id>, "path": "<path>"}
// (plus "component" for a component reference) so that a person can read them.
//
// Commands that fail leave the game as it was: a bad path, bad JSON, an
// unknown component, field or operation, or a value of the wrong form is
// reported and nothing is changed (but an `until` that timed out has run its
// frames). No command ends the process.
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/StatsLog.h"

namespace ct {

class Engine;
class Store;
class GameObject;
class Component;

class Console {
public:
    /// Starts capturing the log (for `log`). `store` may be null: `store`
    /// commands then fail.
    Console(Engine& engine, Store* store);
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    /// Runs one command line. Returns its answer, or null for a blank line or a comment.
    nlohmann::json Execute(std::string_view line);
    /// Runs every line of `in`, answering each on its own line of `out`, until
    /// the end of `in`, `quit` or the engine quitting. Returns how many commands failed.
    int Run(std::istream& in, std::ostream& out);
    /// `quit` was given or the game asked to quit.
    bool finished() const;

    /// The size of the blank picture `screenshot` saves when no renderer works.
    void SetFallbackScreenSize(int width, int height);

    /// One answer as a single line of JSON (invalid UTF-8 replaced, never throws).
    static std::string Format(const nlohmann::json& answer);

private:
    using Args = std::vector<std::string>;
    nlohmann::json Dispatch(const std::string& command, const Args& args, const std::string& rest);

    nlohmann::json Load(const Args& args);
    nlohmann::json Frames(const Args& args);
    nlohmann::json Seconds(const Args& args);
    nlohmann::json Until(const Args& args);
    nlohmann::json TimeScale(const Args& args);
    nlohmann::json Get(const Args& args);
    nlohmann::json Set(const Args& args, const std::string& value);
    nlohmann::json Fields(const Args& args);
    nlohmann::json Call(const Args& args, const std::string& argument);
    nlohmann::json Pointer(const Args& args, const char* operation);
    nlohmann::json Drag(const Args& args);
    /// The error of a store write that did not reach the file.
    std::string NotWritten(const char* action, const std::string& key) const;
    nlohmann::json Find(const Args& args);
    nlohmann::json Tree();
    nlohmann::json TakeLog();
    nlohmann::json Screenshot(const Args& args);
    nlohmann::json MapShotCommand(const Args& args);
    nlohmann::json StoreCommand(const Args& args, const std::string& value);
    nlohmann::json Stats();
    /// Runs `count` frames of 1/60 s one by one, adding up their figures.
    void RunFrames(int count);

    /// The object at `path` in the active scene; throws with a message when absent.
    GameObject& Object(const std::string& path) const;
    /// The component of registered type `type` (or a subclass) on `o`; throws when absent.
    Component& ComponentOf(GameObject& o, const std::string& type) const;
    nlohmann::json Advanced() const;

    Engine& engine_;
    Store* store_;
    bool quit_ = false;
    int fallbackWidth_ = 1280;
    int fallbackHeight_ = 720;
    // Figures of the frames run by `frames` and `seconds` since the last `stats`.
    FrameTotals totals_;
    double totalsSeconds_ = 0;
};

} // namespace ct
