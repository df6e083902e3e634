/*
 * Reads text commands, runs them against the live engine and answers each with one JSON object.
 * Run pulls lines from a stream, Execute splits a line into words and turns exceptions into error
 * answers, and Dispatch picks the handler. Handlers find objects by path, reach component fields
 * through FieldSlot and operations through the type tables, and throw CommandError when they can't
 * go on. Commands that pass game time share RunFrames, which also gathers the totals that stats
 * reports and clears. A failed command doesn't end the session; quit, an engine quit request or
 * the end of input does.
 */
#include "app/Console.h"

#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <istream>
#include <ostream>

#include "app/Condition.h"
#include "app/FieldSlot.h"
#include "app/PngWriter.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/RuntimeContext.h"
#include "platform/core/Scene.h"
#include "platform/render/Graphics.h"
#include "platform/render/MapShot.h"
#include "platform/render/Renderer2D.h"
#include "platform/store/Store.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/PointerEvents.h"

namespace ct {

namespace {

/// What a command reports when it cannot go on; caught in Execute.
struct CommandError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

Json Ok() { return Json{{"ok", true}}; }

/// Runtime references plus the object's path, for the person reading the answer.
class ConsoleWriteContext : public RuntimeWriteContext {
public:
    // A null reference keeps the base class's form and gets no path.
    Json RefTo(const GameObject* o) override {
        Json j = RuntimeWriteContext::RefTo(o);
        if (o) j["path"] = Scene::PathOf(*o);
        return j;
    }
};

/// The next word of `line` from `pos` (after spaces); a word that starts with
/// '"' is a JSON string, so names with spaces can be given. Empty at the end.
std::string NextWord(std::string_view line, size_t& pos) {
    while (pos < line.size() && std::isspace(static_cast<unsigned char>(line[pos]))) ++pos;
    size_t start = pos;
    if (pos < line.size() && line[pos] == '"') {
        // A backslash skips the character after it, so an escaped quote doesn't end the word. A
        // backslash at the very end can push the index past the line, which is why the next test
        // uses >=.
        size_t end = pos + 1;
        while (end < line.size() && line[end] != '"') end += line[end] == '\\' ? 2 : 1;
        if (end >= line.size()) throw CommandError("unterminated quoted word");
        pos = end + 1;
        std::string_view quoted = line.substr(start, pos - start);
        try {
            // The JSON parser undoes the escapes, so the returned word is the plain name without
            // its quotes.
            return Json::parse(quoted).get<std::string>();
        } catch (const std::exception&) {
            throw CommandError("bad quoted word " + std::string(quoted));
        }
    }
    while (pos < line.size() && !std::isspace(static_cast<unsigned char>(line[pos]))) ++pos;
    return std::string(line.substr(start, pos - start));
}

// Also removes the carriage return that getline leaves on lines with Windows endings. The casts to
// unsigned char matter because isspace is undefined for negative values, which bytes of
// non-English text can be.
std::string Trim(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return std::string(s.substr(a, b - a));
}

/// Between `least` and `most` words after the command.
void Need(const std::vector<std::string>& args, size_t least, size_t most, const char* usage) {
    if (args.size() < least || args.size() > most) throw CommandError(std::string("usage: ") + usage);
}

Json ParseValue(const std::string& text) {
    if (text.empty()) throw CommandError("missing JSON value");
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        // Keep the reader's reason, not its exception id and position prefix.
        std::string why = e.what();
        if (size_t at = why.find(": ", why.find("column")); at != std::string::npos) why = why.substr(at + 2);
        throw CommandError("bad JSON value " + text + " (" + why + ")");
    }
}

// A typo of a few zeros should not hang a script for hours.
constexpr int kMaxFrames = 1000000;

// Whole decimal numbers only: "1e3", "5.0" and an empty word all fail, as does a number that
// overflows int.
int ParseCount(const std::string& text) {
    int n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size() || n < 0 || n > kMaxFrames)
        throw CommandError("expected a whole number of frames from 0 to " + std::to_string(kMaxFrames) + ", got \"" +
                           text + "\"");
    return n;
}

// stof alone would accept "5abc", "nan" and "inf"; the checks on used and isfinite refuse them.
// Its exceptions are swallowed so that each kind of bad input ends in the same message below.
float ParseNumber(const std::string& text, float max, const char* what) {
    try {
        size_t used = 0;
        float v = std::stof(text, &used);
        if (used == text.size() && std::isfinite(v) && v >= 0 && v <= max) return v;
    } catch (const std::exception&) {
    }
    throw CommandError(std::string("expected ") + what + " from 0 to " + Json(max).dump() + ", got \"" + text + "\"");
}

/// A distance in screen pixels, either way.
float ParseOffset(const std::string& text, const char* what) {
    try {
        size_t used = 0;
        float v = std::stof(text, &used);
        if (used == text.size() && std::isfinite(v) && std::fabs(v) <= 1e5f) return v;
    } catch (const std::exception&) {
    }
    throw CommandError(std::string("expected ") + what + " in pixels, from -100000 to 100000, got \"" + text + "\"");
}

std::string Join(const std::vector<std::string>& names) {
    std::string s;
    for (const std::string& n : names) s += (s.empty() ? "" : ", ") + n;
    return s.empty() ? "none" : s;
}

// Transform is recognised by a cast because it may have no type table entry to name it.
std::string TypeNameOf(const Component& c) {
    if (const TypeInfo* t = c.Type()) return t->name;
    if (dynamic_cast<const Transform*>(&c)) return "Transform";
    return "(unregistered)";
}

} // namespace

// Log capture lasts exactly as long as the console: it begins here and ends in the destructor.
Console::Console(Engine& engine, Store* store) : engine_(engine), store_(store) { Log::BeginCapture(); }

Console::~Console() { Log::EndCapture(); }

// True after the console's own quit command and also when the game itself asks to quit.
bool Console::finished() const { return quit_ || engine_.quitRequested(); }

// This size is used only for the blank picture that Screenshot writes when there is no working
// renderer.
void Console::SetFallbackScreenSize(int width, int height) {
    fallbackWidth_ = width;
    fallbackHeight_ = height;
}

std::string Console::Format(const Json& answer) {
    // "ok" first, so that a person scanning a transcript sees it at once.
    nlohmann::ordered_json ordered;
    // ordered_json keeps keys in the order they are inserted, so "ok" is put in first and skipped
    // when the rest is copied.
    if (answer.is_object() && answer.contains("ok")) ordered["ok"] = answer["ok"];
    if (answer.is_object())
        for (auto it = answer.begin(); it != answer.end(); ++it)
            if (it.key() != "ok") ordered[it.key()] = *it;
    // An indent of -1 keeps the answer on one line, which line-by-line readers rely on. The
    // replace handler swaps invalid UTF-8 for a replacement character; the default would throw,
    // and here that would be outside Execute's catch.
    const std::string text = answer.is_object() ? ordered.dump(-1, ' ', false, Json::error_handler_t::replace)
                                                : answer.dump(-1, ' ', false, Json::error_handler_t::replace);
    return text;
}

Json Console::Execute(std::string_view rawLine) {
    std::string line = Trim(rawLine);
    // Null means "nothing to answer" for blank lines and comments; Run skips it without counting a
    // failure.
    if (line.empty() || line[0] == '#') return nullptr;
    try {
        size_t pos = 0;
        std::string command = NextWord(line, pos);
        // set, call and store set end in a JSON value: the rest of the line after their words.
        size_t words = command == "set" || command == "call" ? 3 : command == "store" ? 2 : SIZE_MAX;
        std::vector<std::string> args;
        // In "set Player Transform position [1, 2, 3]" the loop stops after three words and leaves
        // "[1, 2, 3]" unsplit for the handler. Other commands have no limit, so surplus words
        // reach Need and are refused.
        while (args.size() < words) {
            while (pos < line.size() && std::isspace(static_cast<unsigned char>(line[pos]))) ++pos;
            // The end is judged by position, not by an empty word, because a quoted "" is a valid
            // empty argument.
            if (pos >= line.size()) break;
            args.push_back(NextWord(line, pos));
        }
        std::string rest = words == SIZE_MAX ? std::string() : Trim(std::string_view(line).substr(pos));
        return Dispatch(command, args, rest);
    } catch (const std::exception& e) {
        // A failure becomes an ordinary answer, so a script carries on with its next line.
        return Json{{"ok", false}, {"error", e.what()}};
    }
}

// Returns the number of failed commands. The finished test comes before getline, so no further
// line is read from the input once a quit is pending.
int Console::Run(std::istream& in, std::ostream& out) {
    int failed = 0;
    std::string line;
    while (!finished() && std::getline(in, line)) {
        Json answer = Execute(line);
        if (answer.is_null()) continue;
        if (!answer.value("ok", false)) ++failed;
        // Flushed at once, so that a program driving the console through a pipe gets the answer
        // before it sends its next command.
        out << Format(answer) << '\n' << std::flush;
    }
    return failed;
}

Json Console::Dispatch(const std::string& command, const Args& args, const std::string& rest) {
    if (command == "load") return Load(args);
    if (command == "frames") return Frames(args);
    if (command == "seconds") return Seconds(args);
    if (command == "until") return Until(args);
    if (command == "timescale") return TimeScale(args);
    if (command == "get") return Get(args);
    if (command == "set") return Set(args, rest);
    if (command == "fields") return Fields(args);
    if (command == "call") return Call(args, rest);
    if (command == "press") return Pointer(args, "OnPointerDown");
    if (command == "release") return Pointer(args, "OnPointerUp");
    if (command == "click") return Pointer(args, "OnPointerClick");
    if (command == "drag") return Drag(args);
    if (command == "find") return Find(args);
    if (command == "tree") {
        Need(args, 0, 0, "tree");
        return Tree();
    }
    if (command == "log") {
        Need(args, 0, 0, "log");
        return TakeLog();
    }
    if (command == "screenshot") return Screenshot(args);
    if (command == "mapshot") return MapShotCommand(args);
    if (command == "store") return StoreCommand(args, rest);
    if (command == "stats") {
        Need(args, 0, 0, "stats");
        return Stats();
    }
    if (command == "quit") {
        Need(args, 0, 0, "quit");
        // Only sets the flag: this command's answer is still printed, and Run stops at its next
        // check.
        quit_ = true;
        return Ok();
    }
    throw CommandError("unknown command \"" + command + "\"");
}

GameObject& Console::Object(const std::string& path) const {
    Scene* scene = engine_.activeScene();
    if (!scene) throw CommandError("no scene is loaded");
    GameObject* o = scene->Find(path);
    if (!o) throw CommandError("no object \"" + path + "\" in scene \"" + scene->name() + "\"");
    return *o;
}

// Returns a reference and never null. The error tells a component type that doesn't exist from one
// this object merely lacks, and lists what the object does have.
Component& Console::ComponentOf(GameObject& o, const std::string& type) const {
    if (type == "Transform") return o.transform();
    if (Component* c = o.GetComponent(type)) return *c;
    std::vector<std::string> names;
    for (const auto& c : o.components()) names.push_back(TypeNameOf(*c));
    std::string why = engine_.types().Find(type) ? "" : " (no such component type)";
    throw CommandError("object \"" + Scene::PathOf(o) + "\" has no " + type + why + "; it has " + Join(names));
}

namespace {

// The reference points into the caller's vector, so that vector has to be kept alive and unchanged
// while the slot is in use.
const FieldSlot& FindSlot(const std::vector<FieldSlot>& slots, const std::string& field, const std::string& type) {
    for (const FieldSlot& s : slots)
        if (s.name == field) return s;
    std::vector<std::string> names;
    for (const FieldSlot& s : slots) names.push_back(s.name);
    throw CommandError(type + " has no field \"" + field + "\"; its fields: " + Join(names));
}

} // namespace

Json Console::Get(const Args& args) {
    Need(args, 3, 3, "get <objectPath> <Component> <field>");
    GameObject& o = Object(args[0]);
    // The word GameObject stands for the object itself: a null component asks FieldSlot for the
    // object's own fields.
    Component* c = args[1] == "GameObject" ? nullptr : &ComponentOf(o, args[1]);
    std::vector<FieldSlot> slots = FieldSlot::Of(o, c);
    const FieldSlot& slot = FindSlot(slots, args[2], args[1]);
    ConsoleWriteContext w;
    Json answer = Ok();
    answer["value"] = slot.get(w);
    answer["type"] = slot.type;
    return answer;
}

Json Console::Set(const Args& args, const std::string& value) {
    Need(args, 3, 3, "set <objectPath> <Component> <field> <json>");
    GameObject& o = Object(args[0]);
    Component* c = args[1] == "GameObject" ? nullptr : &ComponentOf(o, args[1]);
    std::vector<FieldSlot> slots = FieldSlot::Of(o, c);
    const FieldSlot& slot = FindSlot(slots, args[2], args[1]);
    // Parsed before anything is written, so a malformed value leaves the field as it was.
    Json j = ParseValue(value);
    RuntimeReadContext r(o.scene());
    try {
        slot.set(j, r);
    } catch (const FieldError& e) {
        throw CommandError(args[1] + "." + args[2] + " (" + slot.type + "): " + e.what());
    }
    ConsoleWriteContext w;
    Json answer = Ok();
    // Reads the field again instead of echoing the input, so the answer shows what the field gives
    // back after the write.
    answer["value"] = slot.get(w);
    return answer;
}

Json Console::Fields(const Args& args) {
    Need(args, 2, 2, "fields <objectPath> <Component>");
    GameObject& o = Object(args[0]);
    Component* c = args[1] == "GameObject" ? nullptr : &ComponentOf(o, args[1]);
    ConsoleWriteContext w;
    Json fields = Json::object();
    for (const FieldSlot& s : FieldSlot::Of(o, c)) fields[s.name] = s.get(w);
    Json answer = Ok();
    answer["fields"] = std::move(fields);
    if (c && c->Type()) {
        Json ops = Json::array();
        // Walks from the component's own type up through its bases, so inherited operations are
        // listed after its own.
        for (const TypeInfo* t = c->Type(); t; t = t->base)
            for (const OperationInfo& op : t->operations) ops.push_back(op.name);
        answer["operations"] = std::move(ops);
    }
    return answer;
}

// The argument is checked against the operation's declared type before the call, so a surplus or
// missing argument never reaches the component.
Json Console::Call(const Args& args, const std::string& argument) {
    Need(args, 3, 3, "call <objectPath> <Component> <operation> [json]");
    GameObject& o = Object(args[0]);
    Component& c = ComponentOf(o, args[1]);
    const TypeInfo* info = c.Type();
    const OperationInfo* op = info ? info->FindOperation(args[2]) : nullptr;
    if (!op) {
        std::vector<std::string> names;
        for (const TypeInfo* t = info; t; t = t->base)
            for (const OperationInfo& each : t->operations) names.push_back(each.name);
        throw CommandError(args[1] + " has no operation \"" + args[2] + "\"; its operations: " + Join(names));
    }
    Json arg = argument.empty() ? Json(nullptr) : ParseValue(argument);
    // A written null is accepted here, as it means the same as no argument.
    if (op->argType.empty() && !arg.is_null())
        throw CommandError(args[1] + "." + args[2] + " takes no argument");
    // Tests the text, not the parsed value: a written null counts as an argument, while leaving it
    // out is an error.
    if (!op->argType.empty() && argument.empty())
        throw CommandError(args[1] + "." + args[2] + " takes a " + op->argType);
    RuntimeReadContext r(o.scene());
    try {
        op->call(c, arg, r);
    } catch (const FieldError& e) {
        throw CommandError(args[1] + "." + args[2] + " (" + op->argType + "): " + e.what());
    }
    return Ok();
}

// Invokes the named operation directly on the object's live components, without placing a pointer
// on the screen. An object that is inactive, itself or through a parent, is refused.
Json Console::Pointer(const Args& args, const char* operation) {
    Need(args, 1, 1, "press|release|click <objectPath>");
    GameObject& o = Object(args[0]);
    if (!o.activeInHierarchy()) throw CommandError("object \"" + args[0] + "\" is not active");
    // Snapshot first: a handler may add or remove components.
    std::vector<Ref<Component>> targets;
    for (const auto& c : o.components())
        if (const TypeInfo* t = c->Type(); t && c->IsLive() && t->FindOperation(operation))
            targets.emplace_back(c.get());
    if (targets.empty())
        throw CommandError("no live component on \"" + args[0] + "\" handles " + operation);
    Json handled = Json::array();
    for (Ref<Component>& ref : targets) {
        Component* c = ref.get();
        // An earlier handler may have destroyed or disabled this component, so it is checked again
        // just before its turn.
        if (!c || !c->IsLive()) continue;
        // Fetched before the call, so that naming the type afterwards doesn't touch a component
        // its own handler may have removed.
        const TypeInfo* t = c->Type();
        RuntimeReadContext r(o.scene());
        t->FindOperation(operation)->call(*c, nullptr, r);
        handled.push_back(t->name);
    }
    Json answer = Ok();
    answer["handled"] = std::move(handled);
    return answer;
}

// Plays a whole drag inside one command: begin, a single move and end, with no frame run in
// between. A component qualifies if it implements at least one of the three interfaces. From a
// centre of (100, 50), "30 -10" begins at (100, 50), moves to (130, 40) and ends there.
Json Console::Drag(const Args& args) {
    Need(args, 3, 3, "drag <objectPath> <dx> <dy>");
    GameObject& o = Object(args[0]);
    if (!o.activeInHierarchy()) throw CommandError("object \"" + args[0] + "\" is not active");
    const float dx = ParseOffset(args[1], "dx"), dy = ParseOffset(args[2], "dy");
    std::vector<Ref<Component>> targets;
    for (const auto& c : o.components())
        if (c->IsLive() && (dynamic_cast<IBeginDragHandler*>(c.get()) || dynamic_cast<IDragHandler*>(c.get()) ||
                            dynamic_cast<IEndDragHandler*>(c.get())))
            targets.emplace_back(c.get());
    if (targets.empty()) throw CommandError("no live component on \"" + args[0] + "\" handles a drag");
    PointerEventData e;
    e.pointerId = kScriptPointerId;
    // Without a RectTransform the position keeps its default, and the offsets count from there.
    if (const auto* rt = o.GetComponent<RectTransform>()) rt->ScreenCenter(e.position);
    e.pressPosition = e.position;
    e.dragging = true;
    // Finishes one phase for all targets before the next begins, and checks each target again in
    // each phase, since a hook may remove a component.
    auto each = [&](auto hook) {
        for (Ref<Component>& ref : targets)
            if (Component* c = ref.get(); c && c->IsLive()) hook(*c);
    };
    each([&](Component& c) {
        if (auto* h = dynamic_cast<IBeginDragHandler*>(&c)) h->OnBeginDrag(e);
    });
    e.delta = {dx, dy};
    e.position = e.position + e.delta;
    each([&](Component& c) {
        if (auto* h = dynamic_cast<IDragHandler*>(&c)) h->OnDrag(e);
    });
    // The end event reports no movement of its own; the position stays where the move left it.
    e.delta = {0, 0};
    each([&](Component& c) {
        if (auto* h = dynamic_cast<IEndDragHandler*>(&c)) h->OnEndDrag(e);
    });
    Json handled = Json::array();
    // Components that a hook destroyed are left out of the list.
    for (Ref<Component>& ref : targets)
        if (ref) handled.push_back(TypeNameOf(*ref));
    Json answer = Ok();
    answer["handled"] = std::move(handled);
    return answer;
}

// A missing object is a normal answer with "exists" false, not a failure, so a script can test for
// absence. That is why the lookup is done here and not through Object, which throws.
Json Console::Find(const Args& args) {
    Need(args, 1, 1, "find <objectPath>");
    Scene* scene = engine_.activeScene();
    if (!scene) throw CommandError("no scene is loaded");
    GameObject* o = scene->Find(args[0]);
    Json answer = Ok();
    answer["exists"] = o != nullptr;
    if (!o) return answer;
    ConsoleWriteContext w;
    answer["ref"] = o->InstanceId();
    answer["path"] = Scene::PathOf(*o);
    answer["active"] = o->activeInHierarchy();
    answer["activeSelf"] = o->activeSelf();
    answer["tag"] = o->tag();
    answer["layer"] = o->layer();
    answer["position"] = Codec<Vector3>::Write(o->transform().position(), w);
    Json components = Json::array();
    for (const auto& c : o->components()) components.push_back(TypeNameOf(*c));
    answer["components"] = std::move(components);
    Json children = Json::array();
    for (int i = 0; i < o->ChildCount(); ++i) children.push_back(o->Child(i).name);
    answer["children"] = std::move(children);
    return answer;
}

Json Console::Tree() {
    Scene* scene = engine_.activeScene();
    if (!scene) throw CommandError("no scene is loaded");
    Json paths = Json::array();
    std::function<void(const GameObject&, const std::string&)> walk = [&](const GameObject& o,
                                                                          const std::string& prefix) {
        // Roots have no leading slash, so a child reads "Root/Child". Each parent is listed before
        // its children.
        std::string path = prefix.empty() ? o.name : prefix + "/" + o.name;
        paths.push_back(path);
        for (int i = 0; i < o.ChildCount(); ++i) walk(o.Child(i), path);
    };
    for (GameObject* root : scene->RootObjects())
        if (!root->destroyed()) walk(*root, "");
    Json answer = Ok();
    answer["scene"] = scene->name();
    answer["objects"] = std::move(paths);
    return answer;
}

Json Console::TakeLog() {
    Json lines = Json::array();
    for (const LogLine& l : Log::TakeCaptured()) {
        // Lines of other levels go out without a prefix.
        const char* prefix = l.level == LogLevel::Warning ? "warning: " : l.level == LogLevel::Error ? "error: " : "";
        lines.push_back(prefix + l.text);
    }
    Json answer = Ok();
    answer["lines"] = std::move(lines);
    return answer;
}

Json Console::Screenshot(const Args& args) {
    Need(args, 1, 1, "screenshot <file.png>");
    const std::string& file = args[0];
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(file).parent_path();
    // A bare file name has no parent and needs no folder. The error code is not looked at here, so
    // a folder that can't be made shows up as a failure to write the picture.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    Json answer = Ok();
    answer["file"] = file;
    Graphics* graphics = engine_.Service<Graphics>();
    if (graphics && graphics->ok()) {
        // With a working renderer, a failed save is an error; it doesn't fall back to the blank
        // picture.
        if (!graphics->SaveScreenshot(file)) throw CommandError("screenshot " + file + ": " + graphics->error());
        Vector2 size = graphics->ScreenSize();
        answer["width"] = int(size.x);
        answer["height"] = int(size.y);
        return answer;
    }
    // No renderer (none installed, or no window could be made): a blank picture
    // of the screen's size keeps scripts running, and the answer says so.
    std::string error;
    if (!PngWriter::WriteSolid(file, fallbackWidth_, fallbackHeight_, 0x000000FF, error)) throw CommandError(error);
    answer["width"] = fallbackWidth_;
    answer["height"] = fallbackHeight_;
    answer["blank"] = true;
    return answer;
}

namespace {

/// Where an object draws (itself and its children), or a unit box at its feet when it draws nothing.
Bounds2D DrawnArea(GameObject& o) {
    Bounds2D all{};
    bool any = false;
    for (Renderer2D* r : o.GetComponentsInChildren<Renderer2D>()) {
        // Starts from the first renderer's own box; growing the zero box instead would stretch the
        // area to the world's origin.
        if (!any) all = r->Bounds();
        all.Encapsulate(r->Bounds().min);
        all.Encapsulate(r->Bounds().max);
        any = true;
    }
    if (any) return all;
    Vector2 p = o.transform().position().xy();
    // One unit wide and two high: an object at (3, 1) gets the box from (2.5, 1) to (3.5, 3).
    return {{p.x - 0.5f, p.y}, {p.x + 0.5f, p.y + 2}};
}

} // namespace

Json Console::MapShotCommand(const Args& args) {
    Need(args, 1, 2, "mapshot <file.png> [<pixels per unit>]");
    Scene* scene = engine_.activeScene();
    if (!scene) throw CommandError("no scene is loaded");
    const float ppu = args.size() == 2 ? ParseNumber(args[1], 64.f, "pixels per unit") : 8.f;
    // The spawn in green, the finish in red, the crystals in yellow, the gates in orange.
    std::vector<MapMarker> markers;
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        // An inactive object ends the walk for its whole branch, so its children get no markers
        // either.
        if (!o.activeInHierarchy()) return;
        // The four tests are independent, so an object that meets several of them gets several
        // markers.
        if (o.name == "SpawnPoint") markers.push_back({DrawnArea(o), {0.1f, 0.9f, 0.2f, 1}});
        if (o.GetComponent("Finish")) markers.push_back({DrawnArea(o), {0.95f, 0.15f, 0.15f, 1}});
        if (o.GetComponent("AncientCrystal")) markers.push_back({DrawnArea(o), {1, 0.9f, 0.1f, 1}});
        if (o.GetComponent("AncientGate")) markers.push_back({DrawnArea(o), {1, 0.55f, 0.05f, 1}});
        for (int i = 0; i < o.ChildCount(); ++i) walk(o.Child(i));
    };
    for (GameObject* root : scene->RootObjects())
        if (!root->destroyed()) walk(*root);
    const Bounds2D area = MapShot::LevelArea(*scene);
    std::string error;
    if (!MapShot::Save(engine_, *scene, area, ppu, markers, args[0], error)) throw CommandError("mapshot: " + error);
    Json answer = Ok();
    answer["file"] = args[0];
    // Rounded up to whole pixels: a width of 100.3 units at 8 pixels per unit is 802.4 and is
    // reported as 803.
    answer["width"] = int(std::ceil(area.size().x * ppu));
    answer["height"] = int(std::ceil(area.size().y * ppu));
    answer["markers"] = markers.size();
    return answer;
}

// Builds the message for a write that didn't reach the file. It uses store_ without a test, so
// callers must already know that a store is open.
std::string Console::NotWritten(const char* action, const std::string& key) const {
    const std::string& why = store_->Problem();
    return "store " + std::string(action) + " " + key + ": not written to " + store_->Path() +
           (why.empty() ? std::string() : " (" + why + ")") + "; this run keeps it in memory only";
}

Json Console::StoreCommand(const Args& args, const std::string& value) {
    Need(args, 2, 2, "store get|set|delete <key> [value]");
    if (!store_) throw CommandError("no saved-data store is open");
    const std::string& action = args[0];
    const std::string& key = args[1];
    Json answer = Ok();
    answer["key"] = key;
    if (action == "get") {
        // A key that isn't there is a valid answer with "exists" false and no value fields.
        bool has = store_->Has(key);
        answer["exists"] = has;
        if (has) {
            answer["text"] = store_->ReadText(key);
            answer["int"] = store_->ReadInt(key);
        }
        return answer;
    }
    if (action == "set") {
        // To store an empty text, write it as a quoted \"\" in the command: the check looks at the
        // raw words, which are then not empty.
        if (value.empty()) throw CommandError("usage: store set <key> <value>");
        // A JSON integer is stored as an int, a JSON string as a text; anything
        // else that is not JSON at all is taken as the text it reads.
        Json j;
        bool isJson = true;
        try {
            j = Json::parse(value);
        } catch (const Json::parse_error&) {
            isJson = false;
        }
        bool written = true;
        if (!isJson) {
            // "store set name Ann Lee" ends up here and keeps "Ann Lee", space included.
            written = store_->WriteText(key, value);
        } else if (j.is_number_integer() || j.is_number_unsigned()) {
            // Unsigned values are tested on their own because a number above the int64 range would
            // turn negative when converted, and could slip through the signed test. 3000000000 is
            // refused, being above 2147483647.
            if (j.is_number_unsigned() ? j.get<uint64_t>() > uint64_t(INT32_MAX)
                                       : (j.get<int64_t>() < INT32_MIN || j.get<int64_t>() > INT32_MAX))
                throw CommandError("store keeps 32-bit integers; " + value + " is out of range");
            written = store_->WriteInt(key, j.get<int>());
        } else if (j.is_string()) {
            written = store_->WriteText(key, j.get<std::string>());
        } else {
            // Valid JSON of another kind, such as true, 1.5 or [1], is refused and not quietly
            // kept as text.
            throw CommandError("store keeps whole numbers and texts, got " + JsonKind(j));
        }
        if (!written) throw CommandError(NotWritten("set", key));
        answer["text"] = store_->ReadText(key);
        return answer;
    }
    if (action == "delete") {
        if (!store_->Delete(key)) throw CommandError(NotWritten("delete", key));
        return answer;
    }
    throw CommandError("usage: store get|set|delete <key> [value]");
}

Json Console::Load(const Args& args) {
    Need(args, 1, 1, "load <scene>");
    std::string error;
    auto start = std::chrono::steady_clock::now();
    if (!engine_.LoadSceneNow(args[0], error)) throw CommandError(error);
    Json answer = Ok();
    // Times the load call alone, by a clock that doesn't jump when the system time is changed.
    answer["loadMs"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() * 1e3;
    answer["scene"] = engine_.activeScene()->name();
    answer["buildIndex"] = engine_.activeScene()->buildIndex();
    return answer;
}

// The common answer of the commands that pass time. "scene" is read afresh because the frames may
// have loaded another one, and "quit" appears only if the game has asked to stop.
Json Console::Advanced() const {
    Json answer = Ok();
    answer["frame"] = engine_.time().FrameCount();
    // Float sums (120 x 1/60) land a hair off; a tenth of a millisecond reads as what was meant.
    answer["time"] = std::round(double(engine_.time().GameTime()) * 1e4) / 1e4;
    if (Scene* s = engine_.activeScene()) answer["scene"] = s->name();
    if (engine_.quitRequested()) answer["quit"] = true;
    return answer;
}

Json Console::Frames(const Args& args) {
    Need(args, 1, 1, "frames <n>");
    // The game may quit part-way, so fewer frames than asked can run; the answer's "quit" shows
    // that.
    RunFrames(ParseCount(args[0]));
    return Advanced();
}

Json Console::Seconds(const Args& args) {
    Need(args, 1, 1, "seconds <s>");
    // As Engine::AdvanceSeconds counts them.
    const float dt = 1.f / 60.f;
    // Rounds to the nearest frame: 0.01 s is 0.6 of a frame and runs one, 0.008 s is 0.48 and runs
    // none. The limit passed to ParseNumber, about 16667 s, matches kMaxFrames.
    RunFrames(int(ParseNumber(args[0], kMaxFrames / 60.f, "seconds") / dt + 0.5f));
    return Advanced();
}

// Advances one frame at a time so that each frame's statistics can be added to the totals and a
// quit request is noticed between frames. The real time spent accumulates over calls until Stats
// clears it.
void Console::RunFrames(int count) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count && !engine_.quitRequested(); ++i) {
        engine_.Advance(1);
        totals_.Add(engine_.frameStats());
    }
    totalsSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

Json Console::Stats() {
    Json answer = Ok();
    // Using 1 when no frame has run avoids a division by zero, so the averages come out as plain
    // totals.
    double n = totals_.frames > 0 ? double(totals_.frames) : 1;
    answer["frames"] = totals_.frames;
    answer["drawnFrames"] = totals_.drawnFrames;
    answer["drawCalls"] = double(totals_.drawCalls) / n;
    answer["simulationMs"] = totals_.simulation * 1e3 / n;
    answer["interfaceMs"] = totals_.interface * 1e3 / n;
    answer["drawMs"] = totals_.draw * 1e3 / n;
    answer["presentMs"] = totals_.present * 1e3 / n;
    answer["slowestFrameMs"] = totals_.slowest * 1e3;
    answer["realSeconds"] = totalsSeconds_;
    // Clearing the totals makes each report cover only the frames since the previous one.
    totals_ = {};
    totalsSeconds_ = 0;
    return answer;
}

// Repeats a look-up, a test and one frame until the condition holds or the time runs out. A
// missing object or component is waited for, while an unknown field or an unsuitable value ends
// the command at once.
Json Console::Until(const Args& args) {
    Need(args, 5, 6, "until <objectPath> <Component> <field>[.x|.y|.z|[n]] <op> <value> [<most seconds>]");
    std::optional<Condition> test;
    try {
        test.emplace(args[2], args[3], args[4]);
    } catch (const std::invalid_argument& e) {
        throw CommandError(e.what());
    }
    const float most = args.size() == 6 ? ParseNumber(args[5], kMaxFrames / 60.f, "seconds") : 60.f;
    // Rounds up to whole frames. The small subtraction absorbs float error: 0.1 read as a float
    // times 60 is slightly above 6, and would become 7 frames without it.
    const int frames = int(std::ceil(double(most) * 60.0 - 1e-6));
    std::string last = "not looked at yet";
    // The field's slots, kept while the same component (by id, unique for the run)
    // is found and nothing was added, removed or moved in its scene in between.
    std::vector<FieldSlot> slots;
    const FieldSlot* slot = nullptr;
    uint64_t slotObject = 0, slotComponent = 0, slotVersion = 0;
    // The first test comes before any frame, so a condition that is already true answers with 0
    // frames. A limit of n frames gives up to n + 1 tests.
    for (int frame = 0;; ++frame) {
        // The object may not exist yet (a spawned character), or its component may come later.
        Scene* scene = engine_.activeScene();
        GameObject* o = scene ? scene->Find(args[0]) : nullptr;
        Component* c = nullptr;
        if (!o) {
            last = "no object \"" + args[0] + "\"";
        } else if (args[1] != "GameObject" && !(c = args[1] == "Transform" ? &o->transform() : o->GetComponent(args[1]))) {
            last = "object \"" + args[0] + "\" has no " + args[1];
        } else {
            // Zero stands for "the object itself", where there is no component to identify.
            const uint64_t componentId = c ? c->InstanceId() : 0;
            if (!slot || slotObject != o->InstanceId() || slotComponent != componentId ||
                slotVersion != scene->structureVersion()) {
                // Cleared first because slot points into the vector about to be replaced.
                slot = nullptr;
                slots = FieldSlot::Of(*o, c);
                slot = &FindSlot(slots, test->field(), args[1]);
                slotObject = o->InstanceId();
                slotComponent = componentId;
                slotVersion = scene->structureVersion();
            }
            ConsoleWriteContext w;
            Json value = slot->get(w);
            try {
                if (test->Holds(value)) {
                    Json answer = Advanced();
                    answer["frames"] = frame;
                    answer["value"] = test->Select(value);
                    return answer;
                }
                // Remembered so that a timeout can say how close the value came.
                last = "last value " + test->Select(value).dump();
            } catch (const std::invalid_argument& e) {
                throw CommandError(e.what());
            }
        }
        // Placed after the test, so the state left by the last allowed frame is still examined.
        if (frame >= frames || finished()) break;
        RunFrames(1);
    }
    throw CommandError("until " + test->Describe() + " did not hold within " + Json(most).dump() + " s (" + last + ")");
}

Json Console::TimeScale(const Args& args) {
    Need(args, 1, 1, "timescale <v>");
    // Zero is allowed and the top is 100; the answer then reads the scale back from the engine's
    // clock.
    engine_.time().SetTimeScale(ParseNumber(args[0], 100.f, "a time scale"));
    Json answer = Ok();
    answer["timescale"] = engine_.time().TimeScale();
    return answer;
}

} // namespace ct
