#pragma once
// LevelSource: one level as written in assets/levels/<Name>.level (the format is
// described in assets/levels/README.md), read and checked but not yet laid out.
//
//   theme meadow                      tileset, backdrop and hills of a theme
//   time 120                          the level's time budget, seconds
//   next 1                            the index of the level that follows
//   music audio/music/level1.ogg
//   legend a prefabs/pickups/Apple.json center
//   place prefabs/pickups/Diamond.json 40.5 9.5
//   place prefabs/mechanisms/Saw.json 12 6 saw1      a placement with an id of its own
//   set saw1 Blade Saw {"speed": 0.1}               fields of one of its components
//   hide saw1                                        it starts hidden
//   block gateL 14 -3 2 8                            terrain of its own that can move
//   group wave1 in ledgeA                            an empty object to gather others
//   place prefabs/enemies/Pig.json 25 28 pig1 in wave1   a child (positions stay world units)
//   map
//   ....rows of the map, top row first....
//   end
//
// Map characters: '#' terrain, '.' or ' ' open, 'S' the spawn point, 'F' the
// finish, '~' water (kills), and the legend's own characters.
#include <map>
#include <string>
#include <vector>

namespace levelbuild {

enum class Anchor {
    /// The middle of the cell (floating things: fruit, diamonds).
    Center,
    /// The middle of the cell's bottom edge (things that stand: stones, gates).
    Bottom,
};

struct LegendEntry {
    std::string prefab;
    Anchor anchor = Anchor::Center;
    int line = 0;
};

enum class PlacementKind {
    /// `place`: an instance of a prefab.
    Prefab,
    /// `group ID`: an empty object at the world origin that others go into.
    Group,
    /// `block ID X Y W H`: a rectangle of terrain of its own, every edge drawn.
    Block,
};

struct Placement {
    PlacementKind kind = PlacementKind::Prefab;
    /// Empty for a group or a block.
    std::string prefab;
    /// World units; cell (0, 0) has its bottom-left corner at the origin.
    float x = 0, y = 0;
    /// The object id and name given in the source; empty for a numbered one.
    std::string id;
    /// `hide ID`: the instance starts hidden (an activation zone shows it).
    bool hidden = false;
    /// `... in PARENT`: the id of a group or block this one is a child of
    /// (it moves and shows with it); empty for a root object.
    std::string parent;
    /// A block's size in cells; its x, y is its bottom-left corner.
    int w = 0, h = 0;
    int line = 0;
};

/// `set ID PATH COMPONENT {fields}`: an override of a named placement's (or
/// the camera's, id "camera") component. PATH is "." for the instance's root or
/// its child names ("Blade", "Head/Detection"); the fields are a JSON object in
/// scene-file form, whose references name scene ids (named placements among
/// them).
struct FieldSet {
    std::string id;
    std::string path;
    std::string component;
    /// The JSON object as written (checked to parse as one); it may run on
    /// over the following lines until its braces close.
    std::string fields;
    int line = 0;
};

struct LevelSource {
    std::string file;

    std::string theme;
    std::string tileset;
    std::string backdrop;
    std::string farHills;
    std::string nearHills;
    /// World height the hill strips stand on.
    float horizon = 0;
    int timeBudget = 0;
    int nextLevel = 0;
    std::string music;

    std::map<char, LegendEntry> legend;
    /// In source order, so a parent always comes before its children.
    std::vector<Placement> placements;
    std::vector<FieldSet> sets;
    /// Map rows, top row first, all padded with '.' to the widest.
    std::vector<std::string> rows;
    /// Source line of the first map row (for messages about cells).
    int firstRowLine = 0;

    int width() const { return rows.empty() ? 0 : int(rows[0].size()); }
    int height() const { return int(rows.size()); }
    /// The character at cell (x, y), y counted from the bottom row.
    char At(int x, int y) const { return rows[std::size_t(height() - 1 - y)][std::size_t(x)]; }
    /// The source line of cell row y.
    int LineOfRow(int y) const { return firstRowLine + (height() - 1 - y); }
    /// The named placement, group or block; null when there is none.
    const Placement* Named(const std::string& id) const;
};

/// Map characters with a fixed meaning; the legend may not take them.
bool IsBuiltInGlyph(char c);

/// Reads a level source. `file` names it in messages. Throws LevelError
/// ("file:line: error: ...") for anything wrong or missing.
LevelSource ParseLevel(const std::string& text, const std::string& file);

} // namespace levelbuild
