/*
 * Turns level text into a checked LevelSource in a single pass over its lines. Run hands a line to
 * the open map, to a set whose braces are still open, or to a statement handler, in that order of
 * precedence. Handlers write into level_ and check names against what has been read so far, so a
 * legend entry must come before the map rows that use it, and a parent or a target of set or hide
 * before the line that names it. Finish then does what needs the whole level: required statements,
 * theme defaults, row padding and the glyph counts. The first problem ends the parse with a
 * LevelError.
 */
#include "LevelSource.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <set>
#include <sstream>

#include "LevelError.h"
#include "Theme.h"

namespace levelbuild {

namespace {

// Only a word that starts with '#' begins a note: "time 90 # short" gives "time" and "90", while
// "a#b" stays one word.
std::vector<std::string> Words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) {
        if (w[0] == '#') break;  // a note after the statement
        words.push_back(w);
    }
    return words;
}

// The whole word must be a number. "12x" leaves 12 in `out` but returns false, because `end` stops
// at the x; a value too big for int also returns false.
bool ParseInt(const std::string& s, int& out)
{
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// std::stof throws on text that is no number or is out of range, and stops quietly at trailing
// text. Comparing `used` with the length catches the latter: "1.5x" uses 3 of 4 characters.
bool ParseFloat(const std::string& s, float& out)
{
    try {
        std::size_t used = 0;
        out = std::stof(s, &used);
        return used == s.size();
    } catch (const std::exception&) {
        return false;
    }
}

std::string Trimmed(const std::string& s)
{
    std::size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    std::size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

class Parser {
public:
    Parser(const std::string& file) { level_.file = file; }

    LevelSource Run(const std::string& text)
    {
        std::istringstream in(text);
        std::string raw;
        while (std::getline(in, raw)) {
            ++line_;
            // Files with CRLF line ends leave a '\r' here, which MapLine would reject as an
            // unknown map character.
            if (!raw.empty() && raw.back() == '\r') raw.pop_back();
            if (inMap_) {
                MapLine(raw);
                continue;
            }
            if (openSet_) {
                // The fields of a set line run on until their braces close.
                openSet_->fields += "\n" + raw;
                // The text is scanned again from its start each time, since whether a brace counts
                // depends on strings opened on earlier lines.
                if (BracesClosed(openSet_->fields)) EndSet();
                continue;
            }
            std::string t = Trimmed(raw);
            if (t.empty() || t[0] == '#') continue;
            // '#' would otherwise read as the start of a note.
            if (t.rfind("legend", 0) == 0 && Trimmed(t.substr(6)).rfind('#', 0) == 0)
                Fail(line_, "legend: '#' has a fixed meaning in the map");
            // Set gets the uncut line, because Words would split the JSON at spaces and drop what
            // follows a '#'. The blank after "set" is required, so "settle" goes on to Statement
            // and fails as unknown.
            if (t.rfind("set", 0) == 0 && t.size() > 3 && (t[3] == ' ' || t[3] == '\t')) {
                Set(t);
                continue;
            }
            Statement(Words(t));
        }
        if (inMap_) Fail(mapLine_, "the map is not closed by a line \"end\"");
        if (openSet_) Fail(openSet_->line, "set: the fields' braces are not closed before the end of the file");
        Finish();
        // level_ is a member, so it is copied unless moved explicitly. The parser is spent
        // afterwards.
        return std::move(level_);
    }

private:
    [[noreturn]] void Fail(int line, const std::string& message) const { throw LevelError(level_.file, line, message); }

    // insert reports false for a key already there. Finish reads the same set to learn whether
    // "time" and "next" were given.
    void Once(const std::string& key)
    {
        if (!seen_.insert(key).second) Fail(line_, "\"" + key + "\" is given twice");
    }

    // `n` counts the keyword too, so "time SECONDS" is 2.
    void Arity(const std::vector<std::string>& w, std::size_t n, const char* usage)
    {
        if (w.size() != n) Fail(line_, std::string("expected \"") + usage + "\"");
    }

    void Statement(const std::vector<std::string>& w)
    {
        const std::string& key = w[0];
        if (key == "map") {
            Arity(w, 1, "map");
            // mapLine_ stays set after the map closes, so a second "map" is refused wherever it
            // stands.
            if (!level_.rows.empty() || mapLine_ > 0) Fail(line_, "a level has one map");
            inMap_ = true;
            mapLine_ = line_;
            level_.firstRowLine = line_ + 1;
        } else if (key == "end") {
            Fail(line_, "\"end\" without a \"map\" before it");
        } else if (key == "theme") {
            Arity(w, 2, "theme NAME");
            Once(key);
            level_.theme = w[1];
            if (!FindTheme(w[1])) Fail(line_, "unknown theme \"" + w[1] + "\" (themes: " + ThemeNames() + ")");
        } else if (key == "tileset" || key == "backdrop" || key == "music") {
            Arity(w, 2, (key + " PATH").c_str());
            Once(key);
            (key == "tileset" ? level_.tileset : key == "backdrop" ? level_.backdrop : level_.music) = w[1];
            if (key == "music") level_.musicLine = line_;
        } else if (key == "hills") {
            Arity(w, 3, "hills FAR_SPRITE NEAR_SPRITE");
            Once(key);
            level_.farHills = w[1];
            level_.nearHills = w[2];
        } else if (key == "horizon") {
            Arity(w, 2, "horizon Y");
            Once(key);
            if (!ParseFloat(w[1], level_.horizon)) Fail(line_, "horizon: \"" + w[1] + "\" is not a number");
        } else if (key == "time") {
            Arity(w, 2, "time SECONDS");
            Once(key);
            if (!ParseInt(w[1], level_.timeBudget) || level_.timeBudget <= 0)
                Fail(line_, "time: \"" + w[1] + "\" is not a whole number of seconds above 0");
        } else if (key == "next") {
            Arity(w, 2, "next LEVEL_INDEX");
            Once(key);
            if (!ParseInt(w[1], level_.nextLevel) || level_.nextLevel < 1)
                Fail(line_, "next: \"" + w[1] + "\" is not a level index of 1 or more (this level's index + 1)");
        } else if (key == "legend") {
            Legend(w);
        } else if (key == "place") {
            Place(w);
        } else if (key == "block") {
            Block(w);
        } else if (key == "group") {
            Group(w);
        } else if (key == "hide") {
            Arity(w, 2, "hide ID");
            bool found = false;
            // The flag is set on the stored placement itself, so groups and blocks can be hidden
            // as well as prefabs.
            for (Placement& p : level_.placements)
                if (!p.id.empty() && p.id == w[1]) found = p.hidden = true;
            if (!found) Fail(line_, "hide: no placement with the id \"" + w[1] + "\" before this line");
        } else {
            Fail(line_, "unknown statement \"" + key + "\"");
        }
    }

    // Checks only the form of the path, as in "prefabs/pickups/Apple.json". Whether the file
    // exists is left to CheckPrefabsExist.
    void CheckPrefab(const std::string& path)
    {
        const std::string tail = ".json";
        if (path.rfind("prefabs/", 0) != 0 || path.size() <= tail.size() ||
            path.compare(path.size() - tail.size(), tail.size(), tail) != 0)
            Fail(line_, "\"" + path + "\" is not a prefab path (prefabs/....json)");
    }

    void Legend(const std::vector<std::string>& w)
    {
        if (w.size() != 3 && w.size() != 4) Fail(line_, "expected \"legend CHAR PREFAB [center|bottom]\"");
        if (w[1].size() != 1) Fail(line_, "legend: \"" + w[1] + "\" is not a single character");
        const char c = w[1][0];
        if (IsBuiltInGlyph(c)) Fail(line_, std::string("legend: '") + c + "' has a fixed meaning in the map");
        if (level_.legend.count(c)) Fail(line_, std::string("legend: '") + c + "' is given twice");
        CheckPrefab(w[2]);
        // Without a fourth word the anchor stays Center.
        LegendEntry e{w[2], Anchor::Center, line_};
        if (w.size() == 4) {
            if (w[3] == "bottom") e.anchor = Anchor::Bottom;
            else if (w[3] != "center") Fail(line_, "legend: anchor \"" + w[3] + "\" is neither center nor bottom");
        }
        level_.legend[c] = e;
    }

    void Place(const std::vector<std::string>& w)
    {
        const char* usage = "expected \"place PREFAB X Y [ID [in PARENT]]\"";
        // Counting the keyword, 4 words make an unnamed placement, 5 a named one and 7 a named
        // child. Six would be an "in" without its parent, and an unnamed placement cannot have
        // one.
        if (w.size() != 4 && w.size() != 5 && w.size() != 7) Fail(line_, usage);
        CheckPrefab(w[1]);
        Placement p;
        p.prefab = w[1];
        p.line = line_;
        if (!ParseFloat(w[2], p.x) || !ParseFloat(w[3], p.y))
            Fail(line_, "place: \"" + w[2] + " " + w[3] + "\" is not a position in world units");
        if (w.size() >= 5) p.id = NewId("place", w[4]);
        if (w.size() == 7) p.parent = Parent("place", w[5], w[6], usage);
        level_.placements.push_back(p);
    }

    void Block(const std::vector<std::string>& w)
    {
        const char* usage = "expected \"block ID X Y WIDTH HEIGHT [in PARENT]\"";
        if (w.size() != 6 && w.size() != 8) Fail(line_, usage);
        Placement p;
        p.kind = PlacementKind::Block;
        p.line = line_;
        p.id = NewId("block", w[1]);
        if (!ParseFloat(w[2], p.x) || !ParseFloat(w[3], p.y))
            Fail(line_, "block: \"" + w[2] + " " + w[3] + "\" is not a position in world units");
        if (!ParseInt(w[4], p.w) || !ParseInt(w[5], p.h) || p.w < 1 || p.h < 1)
            Fail(line_, "block: \"" + w[4] + " " + w[5] + "\" is not a size of whole cells, 1 or more");
        if (w.size() == 8) p.parent = Parent("block", w[6], w[7], usage);
        // Added only after Parent has run, so a block cannot name itself as its parent. Place
        // never adds to parents_, which is why prefabs take no children.
        parents_.insert(p.id);
        level_.placements.push_back(p);
    }

    void Group(const std::vector<std::string>& w)
    {
        const char* usage = "expected \"group ID [in PARENT]\"";
        if (w.size() != 2 && w.size() != 4) Fail(line_, usage);
        Placement p;
        p.kind = PlacementKind::Group;
        p.line = line_;
        p.id = NewId("group", w[1]);
        if (w.size() == 4) p.parent = Parent("group", w[2], w[3], usage);
        parents_.insert(p.id);
        level_.placements.push_back(p);
    }

    // place, block and group share ids_, so an id is unique across all three. It is recorded at
    // once, before the rest of the statement is checked; a later failure ends the parse anyway.
    std::string NewId(const char* statement, const std::string& id)
    {
        if (!IsId(id)) Fail(line_, std::string(statement) + ": \"" + id + "\" is not an id (letters, digits and _)");
        if (ids_.count(id) || IsFixedId(id)) Fail(line_, std::string(statement) + ": the id \"" + id + "\" is taken");
        ids_.insert(id);
        return id;
    }

    /// `in PARENT`: only groups and blocks take children. They are never
    /// turned or scaled, so a child's world position less its parent's is
    /// its local one.
    std::string Parent(const char* statement, const std::string& in, const std::string& id, const char* usage)
    {
        if (in != "in") Fail(line_, usage);
        if (!parents_.count(id))
            Fail(line_, std::string(statement) + ": no group or block with the id \"" + id + "\" before this line");
        return id;
    }

    static bool IsId(const std::string& s)
    {
        if (s.empty()) return false;
        // isalnum is undefined for negative values, which a plain char can hold for bytes outside
        // ASCII, hence the cast.
        for (char c : s)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
        return true;
    }
    // The scene writer gives these ids to objects of its own, and other objects refer to them by
    // id.
    static bool IsFixedId(const std::string& s) { return s == "camera" || s == "lm" || s == "finish" || s == "spawn"; }

    /// Where the first brace that brings the depth back to 0 closes (outside strings), or npos;
    /// `depth` is left at the depth reached.
    static std::size_t ClosingBrace(const std::string& text, int& depth)
    {
        depth = 0;
        bool inString = false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (inString) {
                // Skips the escaped character, so that \" does not end the string.
                if (c == '\\') ++i;
                else if (c == '"') inString = false;
            } else if (c == '"') {
                inString = true;
            } else if (c == '{') {
                // In {"a": {"b": 1}} the depth goes 1, 2, 1, 0 and the last brace is returned.
                // Braces in a note after it are never reached.
                ++depth;
            } else if (c == '}' && --depth == 0) {
                return i;
            }
        }
        return std::string::npos;
    }

    /// The leading {...} of `text` (a note may follow it), or `text` when it has none.
    static std::string JsonObjectPart(const std::string& text)
    {
        if (text.empty() || text[0] != '{') return text;
        int depth = 0;
        const std::size_t end = ClosingBrace(text, depth);
        if (end == std::string::npos) return text;
        const std::string after = Trimmed(text.substr(end + 1));
        // {"speed": 0.1} # slow is cut to the object. Anything else after the object keeps the
        // text whole, so that the parse in EndSet rejects it instead of dropping it silently.
        return after.empty() || after[0] == '#' ? text.substr(0, end + 1) : text;
    }

    /// True unless `text` opens more braces (outside strings) than it closes; whatever
    /// follows a closed object is a note.
    static bool BracesClosed(const std::string& text)
    {
        int depth = 0;
        // Text with no brace at all ends at depth 0 and counts as closed. It goes straight to
        // EndSet and fails there, rather than swallowing the lines that follow.
        return ClosingBrace(text, depth) != std::string::npos || depth <= 0;
    }

    void Set(const std::string& t)
    {
        // set ID PATH COMPONENT {json...}: the JSON is the rest of the line, '#' and all,
        // and the lines after it while its braces are open.
        std::istringstream in(t);
        std::string key;
        FieldSet f;
        in >> key >> f.id >> f.path >> f.component;
        std::string rest;
        std::getline(in, rest);
        f.fields = Trimmed(rest);
        f.line = line_;
        if (f.component.empty() || f.fields.empty()) Fail(line_, "expected \"set ID PATH COMPONENT {fields}\"");
        // The camera is not a placement, so Named would not find it.
        if (f.id != "camera") {
            const Placement* p = level_.Named(f.id);
            if (!p) Fail(line_, "set: no placement with the id \"" + f.id + "\" before this line (or \"camera\")");
            if (p->kind != PlacementKind::Prefab)
                Fail(line_, "set: \"" + f.id + "\" is a group or a block; set changes prefab placements");
        }
        // Stored even when the braces close on this line, because EndSet takes its input from
        // openSet_.
        openSet_ = f;
        if (BracesClosed(f.fields)) EndSet();
    }

    void EndSet()
    {
        FieldSet f = *openSet_;
        // Cleared so that Run reads the next line as a statement again.
        openSet_.reset();
        f.fields = JsonObjectPart(Trimmed(f.fields));
        // With exceptions turned off, bad JSON comes back as a discarded value, so it can be
        // reported as a LevelError at the line where the set began.
        nlohmann::json parsed = nlohmann::json::parse(f.fields, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object())
            Fail(f.line, "set: the fields are not a JSON object: " + f.fields);
        // An empty path stands for the instance's root; the scene writer then leaves the
        // override's "path" out.
        if (f.path == ".") f.path.clear();
        level_.sets.push_back(f);
    }

    void MapLine(const std::string& raw)
    {
        // Only this test trims the line. In a row, leading and trailing spaces are open cells and
        // count toward its width.
        if (Trimmed(raw) == "end") {
            inMap_ = false;
            if (level_.rows.empty()) Fail(line_, "the map has no rows");
            return;
        }
        for (std::size_t col = 0; col < raw.size(); ++col) {
            const char c = raw[col];
            if (!IsBuiltInGlyph(c) && !level_.legend.count(c))
                Fail(line_, std::string("column ") + std::to_string(col + 1) + ": '" + c +
                                "' is not a map character (add a legend line for it)");
        }
        std::string row = raw;
        std::replace(row.begin(), row.end(), ' ', '.');
        // An empty line is a row too, and is filled with open cells in Finish.
        level_.rows.push_back(row);
    }

    void Finish()
    {
        if (level_.rows.empty()) Fail(0, "no map (a \"map\" ... \"end\" block)");
        if (!seen_.count("time")) Fail(0, "no \"time\": the level's time budget in seconds");
        if (!seen_.count("next")) Fail(0, "no \"next\": the index of the level after this one");

        std::size_t width = 0;
        for (const std::string& r : level_.rows) width = std::max(width, r.size());
        // Must come before CountOne: width() reads only the first row, and At indexes the others
        // by it without a check.
        for (std::string& r : level_.rows) r.resize(width, '.');

        // Fills only what the source left empty, so an explicit "tileset", "backdrop" or "hills"
        // wins whether it stands before or after "theme".
        if (const Theme* t = FindTheme(level_.theme)) {
            if (level_.tileset.empty()) level_.tileset = t->tileset;
            if (level_.backdrop.empty()) level_.backdrop = t->backdrop;
            if (level_.farHills.empty()) level_.farHills = t->farHills;
            if (level_.nearHills.empty()) level_.nearHills = t->nearHills;
        }
        if (level_.tileset.empty()) Fail(0, "no tileset: give a \"theme\" or a \"tileset\"");

        CountOne('S', "a spawn point");
        CountOne('F', "a finish");
    }

    void CountOne(char glyph, const char* what)
    {
        std::vector<int> lines;
        for (int y = 0; y < level_.height(); ++y)
            for (int x = 0; x < level_.width(); ++x)
                if (level_.At(x, y) == glyph) lines.push_back(level_.LineOfRow(y));
        if (lines.empty()) Fail(mapLine_, std::string("the map has no '") + glyph + "' (" + what + ")");
        if (lines.size() > 1)
            Fail(lines[1], std::string("the map has more than one '") + glyph + "' (" + what + "); another is on line " +
                               std::to_string(lines[0]));
    }

    LevelSource level_;
    std::set<std::string> seen_;
    std::set<std::string> ids_;
    /// Ids of the groups and blocks, which take children.
    std::set<std::string> parents_;
    /// A set line whose fields run on over the next lines.
    std::optional<FieldSet> openSet_;
    int line_ = 0;
    int mapLine_ = 0;
    bool inMap_ = false;
};

} // namespace

bool IsBuiltInGlyph(char c)
{
    return c == '#' || c == '.' || c == ' ' || c == 'S' || c == 'F' || c == '~';
}

// The pointer leads into `placements` and may dangle once that vector grows. Unnamed placements
// are skipped, so an empty id gives null.
const Placement* LevelSource::Named(const std::string& id) const
{
    for (const Placement& p : placements)
        if (!p.id.empty() && p.id == id) return &p;
    return nullptr;
}

LevelSource ParseLevel(const std::string& text, const std::string& file)
{
    // Each call needs a fresh Parser, since line numbers, ids and the level itself build up in its
    // members.
    return Parser(file).Run(text);
}

} // namespace levelbuild
