#include "SceneWriter.h"

#include <filesystem>

#include "AutoTile.h"
#include "Theme.h"

namespace levelbuild {

using Json = nlohmann::json;

namespace {

const char* const kLevelManager = "prefabs/LevelManager.json";
const char* const kCamera = "prefabs/FollowCamera.json";
const char* const kFinish = "prefabs/level/Finish.json";
/// The water's trigger starts this far below the surface, so a character
/// visibly dips in before it is lost.
constexpr float kWaterGrace = 0.25f;
/// How far past the map's sides the hill strips run (the view is about 20
/// units wide at 16:9 and the camera stays inside the map).
constexpr float kHillMargin = 40;
constexpr float kHillHeight = 3;
/// The camera looks this far above the character's feet.
constexpr float kCameraLift = 2;
/// Blocks draw just behind the map's terrain (order 0).
constexpr int kBlockOrder = -1;

/// Every level is closed. Walls stand beside both map edges from under the
/// map to this far above its top: a double jump rises 7 units and jumpers a
/// little more, so nothing climbs or flies over them. They are on the
/// "Default" layer, not "Ground": the wall ray does not see them, so the
/// character cannot wall-slide up them (a slide gives both jumps back).
constexpr float kBoundAbove = 40;
constexpr float kBoundThickness = 2;
/// Under the whole map (and past its sides), a "dethzone" trigger catches
/// whatever falls out; its top is this far below the map's floor.
constexpr float kFallZoneGap = 1;
constexpr float kFallZoneDepth = 10;
constexpr float kFallZoneMargin = 20;

/// The results buttons, by child names under the level manager's root.
const char* const kResultButtons = "LevelCanvas/SafeArea/Results/Buttons";
/// The level canvas is instance "canvas" inside the level manager's prefab;
/// from the scene its objects are "lm/canvas/<id>".
Json Canvas(const std::string& id) { return {{"ref", "lm/canvas/" + id}}; }
Json Canvas(const std::string& id, const std::string& component)
{
    return {{"ref", "lm/canvas/" + id}, {"component", component}};
}

Json Position(float x, float y) { return {{"position", {x, y, 0}}}; }

std::string Stem(const std::string& path) { return std::filesystem::path(path).stem().string(); }

struct Cell {
    int x = -1, y = -1;
};

Cell Find(const LevelSource& level, char glyph)
{
    for (int y = 0; y < level.height(); ++y)
        for (int x = 0; x < level.width(); ++x)
            if (level.At(x, y) == glyph) return {x, y};
    return {};
}

Json LevelManager(const LevelSource& level)
{
    Json gm = {{"timeToEnd", level.timeBudget}, {"spawnPosition", {{"ref", "spawn"}, {"component", "Transform"}}}};
    if (!level.music.empty()) gm["mainClip"] = level.music;
    Json overrides = Json::array();
    overrides.push_back(Json::object({{"component", "GameManager"}, {"fields", gm}}));
    if (!level.music.empty())
        overrides.push_back(
            Json::object({{"path", "Music"}, {"component", "AudioSource"}, {"fields", {{"clip", level.music}}}}));
    // The results buttons of the canvas call this level's finish.
    const std::pair<const char*, const char*> clicks[] = {{"Menu", "GoToMenu"}, {"Next", "GoNextLevel"}};
    for (const auto& [button, operation] : clicks) {
        Json call = {{"target", {{"ref", "finish"}}}, {"component", "Finish"}, {"operation", operation}};
        overrides.push_back(Json::object({{"path", std::string(kResultButtons) + "/" + button},
                                          {"component", "Button"},
                                          {"fields", {{"onClick", Json::array({call})}}}}));
    }
    return {{"id", "lm"}, {"prefab", kLevelManager}, {"name", "LevelManager"}, {"overrides", overrides}};
}

Json CameraObject(const LevelSource& level, Cell spawn)
{
    Json overrides = Json::array();
    overrides.push_back({{"component", "FollowCamera"},
                         {"fields",
                          {{"useBounds", true},
                           {"boundsMin", {0, 0}},
                           {"boundsMax", {level.width(), level.height()}}}}});
    if (!level.backdrop.empty())
        overrides.push_back({{"path", "Backdrop"}, {"component", "SpriteRenderer"}, {"fields", {{"sprite", level.backdrop}}}});
    return {{"id", "camera"},
            {"prefab", kCamera},
            {"name", "Main Camera"},
            {"transform", Position(spawn.x + 0.5f, spawn.y + kCameraLift)},
            {"overrides", overrides}};
}

Json Terrain(const LevelSource& level)
{
    // Water counts as ground when the edges are picked: a pool is dug into the
    // ground, so the dirt around and under it shows no edge behind the water.
    SolidGrid grid(level.width(), level.height());
    for (int y = 0; y < level.height(); ++y)
        for (int x = 0; x < level.width(); ++x) grid.Set(x, y, level.At(x, y) == '#' || level.At(x, y) == '~');
    std::vector<int> tiles = AutoTile(grid);
    for (int y = 0; y < level.height(); ++y)
        for (int x = 0; x < level.width(); ++x)
            if (level.At(x, y) == '~') tiles[std::size_t(level.height() - 1 - y) * level.width() + x] = tile::Empty;
    Json tilemap = {{"tileset", level.tileset},
                    {"width", level.width()},
                    {"height", level.height()},
                    {"tiles", tiles},
                    {"solid", SolidTiles()},
                    {"sortingLayer", "Default"},
                    {"orderInLayer", 0}};
    return {{"id", "terrain"}, {"name", "Terrain"}, {"layer", "Ground"},
            {"components", {{{"type", "Tilemap"}, {"fields", tilemap}}}}};
}

void Water(const LevelSource& level, Json& objects)
{
    std::vector<CellRect> pools = MergeCells(level, '~');
    if (pools.empty()) return;
    // The theme's liquid: water, or lava in the caves; either kills alike.
    static const Theme water{};
    const Theme* found = FindTheme(level.theme);
    const Theme& theme = found ? *found : water;
    std::vector<int> tiles;
    for (int y = level.height() - 1; y >= 0; --y) {
        for (int x = 0; x < level.width(); ++x) {
            if (level.At(x, y) != '~') tiles.push_back(-1);
            else tiles.push_back(y + 1 < level.height() && level.At(x, y + 1) == '~' ? theme.liquidBody : theme.liquidSurface);
        }
    }
    Json tilemap = {{"tileset", theme.liquid}, {"width", level.width()}, {"height", level.height()},
                    {"tiles", tiles}, {"solid", Json::array()}, {"sortingLayer", "Foreground"}};
    objects.push_back({{"id", "water"}, {"name", "Water"}, {"components", {{{"type", "Tilemap"}, {"fields", tilemap}}}}});
    int n = 0;
    for (const CellRect& r : pools) {
        const float h = r.h - kWaterGrace;
        objects.push_back({{"name", "WaterZone " + std::to_string(++n)},
                           {"tag", "dethzone"},
                           {"transform", Position(r.x + r.w / 2.f, r.y + h / 2.f)},
                           {"components",
                            {{{"type", "BoxCollider2D"}, {"fields", {{"isTrigger", true}, {"size", {float(r.w), h}}}}}}}});
    }
}

Json Box(const std::string& name, float x, float y, float w, float h, bool trigger)
{
    Json fields = {{"size", {w, h}}};
    if (trigger) fields["isTrigger"] = true;
    return {{"name", name},
            {"layer", "Default"},
            {"transform", Position(x, y)},
            {"components", {{{"type", "BoxCollider2D"}, {"fields", fields}}}}};
}

void Bounds(const LevelSource& level, Json& objects)
{
    const float bottom = -kFallZoneGap - kFallZoneDepth;
    const float top = level.height() + kBoundAbove;
    const float h = top - bottom, y = (top + bottom) / 2;
    objects.push_back(Box("BoundLeft", -kBoundThickness / 2, y, kBoundThickness, h, false));
    objects.push_back(Box("BoundRight", level.width() + kBoundThickness / 2, y, kBoundThickness, h, false));
    const float w = level.width() + 2 * kFallZoneMargin;
    Json zone = Box("FallZone", level.width() / 2.f, -kFallZoneGap - kFallZoneDepth / 2, w, kFallZoneDepth, true);
    zone["tag"] = "dethzone";
    objects.push_back(zone);
}

void Hills(const LevelSource& level, Json& objects)
{
    struct Strip {
        const char* name;
        const std::string& sprite;
        float lift;
        int order;
    };
    const Strip strips[] = {{"HillsFar", level.farHills, 1, 1}, {"HillsNear", level.nearHills, 0, 2}};
    for (const Strip& s : strips) {
        if (s.sprite.empty()) continue;
        Json renderer = {{"sprite", s.sprite},
                         {"drawMode", "Tiled"},
                         {"size", {level.width() + 2 * kHillMargin, kHillHeight}},
                         {"sortingLayer", "Background"},
                         {"orderInLayer", s.order}};
        objects.push_back({{"name", s.name},
                           {"transform", Position(level.width() / 2.f, level.horizon + s.lift)},
                           {"components", {{{"type", "SpriteRenderer"}, {"fields", renderer}}}}});
    }
}

/// A block's tiles: the rectangle alone in open air, so every edge is drawn.
Json BlockTilemap(const LevelSource& level, const Placement& b)
{
    SolidGrid grid(b.w + 2, b.h + 2);
    for (int y = 1; y <= b.h; ++y)
        for (int x = 1; x <= b.w; ++x) grid.Set(x, y, true);
    std::vector<int> padded = AutoTile(grid), tiles;
    for (int row = 1; row <= b.h; ++row)
        for (int x = 1; x <= b.w; ++x) tiles.push_back(padded[std::size_t(row) * (b.w + 2) + x]);
    // Drawn behind the map's terrain: a block sunk into the ground hides in it.
    return {{"tileset", level.tileset}, {"width", b.w}, {"height", b.h}, {"tiles", tiles},
            {"solid", SolidTiles()}, {"sortingLayer", "Default"}, {"orderInLayer", kBlockOrder}};
}

/// Where a named placement stands in the world (a group at the origin).
std::pair<float, float> WorldOf(const Placement& p)
{
    if (p.kind == PlacementKind::Group) return {0.f, 0.f};
    return {p.x, p.y};
}

Json NamedObject(const LevelSource& level, const Placement& p)
{
    auto [x, y] = WorldOf(p);
    if (!p.parent.empty()) {
        // Groups and blocks are never turned or scaled: local is world less the parent's.
        auto [px, py] = WorldOf(*level.Named(p.parent));
        x -= px;
        y -= py;
    }
    Json o = {{"id", p.id}, {"name", p.id}, {"transform", Position(x, y)}};
    if (p.kind == PlacementKind::Prefab) o["prefab"] = p.prefab;
    if (p.kind == PlacementKind::Block) {
        o["tag"] = "Ground";
        o["layer"] = "Ground";
        o["components"] = Json::array({{{"type", "Tilemap"}, {"fields", BlockTilemap(level, p)}}});
    }
    if (!p.parent.empty()) o["parent"] = p.parent;
    if (p.hidden) o["active"] = false;
    return o;
}

void Things(const LevelSource& level, Json& objects)
{
    std::map<std::string, int> counts;
    auto add = [&](const std::string& prefab, float x, float y) {
        const int n = ++counts[prefab];
        const std::string id = Stem(prefab) + "_" + std::to_string(n);
        objects.push_back({{"id", id}, {"prefab", prefab}, {"name", Stem(prefab) + " " + std::to_string(n)},
                           {"transform", Position(x, y)}});
    };
    // Top row first, left to right: the order a reader of the map meets them.
    for (int y = level.height() - 1; y >= 0; --y) {
        for (int x = 0; x < level.width(); ++x) {
            auto it = level.legend.find(level.At(x, y));
            if (it == level.legend.end()) continue;
            const LegendEntry& e = it->second;
            add(e.prefab, x + 0.5f, e.anchor == Anchor::Bottom ? float(y) : y + 0.5f);
        }
    }
    for (const Placement& p : level.placements) {
        if (p.id.empty()) add(p.prefab, p.x, p.y);
        else objects.push_back(NamedObject(level, p));
    }
}

void Sets(const LevelSource& level, Json& objects)
{
    for (const FieldSet& f : level.sets) {
        for (Json& o : objects) {
            if (o.value("id", "") != f.id) continue;
            Json fields = Json::parse(f.fields);
            Json entry = {{"component", f.component}};
            // Switching a component on or off is the override's own key, not a field.
            if (fields.contains("enabled")) {
                entry["enabled"] = fields["enabled"];
                fields.erase("enabled");
            }
            entry["fields"] = fields;
            if (!f.path.empty()) entry["path"] = f.path;
            o["overrides"].push_back(entry);
        }
    }
}

Json FinishObject(const LevelSource& level, Cell cell)
{
    Json fields = {
        {"nextLevelNumber", level.nextLevel},
        {"transitonOn", Canvas("exitOverlay")},
        {"finishPanel", Canvas("results")},
        {"alphaFinishPanel", Canvas("results", "ChangeAlphaDimond")},
        {"upUi", Canvas("topBar")},
        {"downUi", Canvas("bottomBar")},
        {"totalScore", Canvas("resultScore", "Text")},
        {"totalTime", Canvas("resultTime", "Text")},
        {"totalDimond", Canvas("resultDimond", "Text")},
        {"bestLevelScore", Canvas("resultBestScore", "Text")},
        {"bestTimeLevel", Canvas("resultBestTime", "Text")},
        {"scoreBonusObj", Canvas("scorePopup")},
        {"dimondBonusObj", Canvas("dimondPopup")},
        {"totalBonusObj", Canvas("totalPopup")},
        {"bonusScore", Canvas("scorePopupText", "Text")},
        {"bonusDimond", Canvas("dimondPopupText", "Text")},
        {"bonusTotal", Canvas("totalPopupText", "Text")},
        {"cadButtons", Canvas("resultButtons", "ChangeAlphaDimond")},
        {"bf", Canvas("buttons", "ButtonFunction")},
    };
    return {{"id", "finish"},
            {"prefab", kFinish},
            {"name", "Finish"},
            {"transform", Position(cell.x + 0.5f, float(cell.y))},
            {"overrides", {{{"component", "Finish"}, {"fields", fields}}}}};
}

} // namespace

std::vector<CellRect> MergeCells(const LevelSource& level, char glyph)
{
    const int w = level.width(), h = level.height();
    std::vector<bool> taken(std::size_t(w) * h, false);
    auto free = [&](int x, int y) { return level.At(x, y) == glyph && !taken[std::size_t(y) * w + x]; };
    std::vector<CellRect> rects;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!free(x, y)) continue;
            int rw = 1;
            while (x + rw < w && free(x + rw, y)) ++rw;
            int rh = 1;
            for (bool whole = true; whole && y + rh < h;) {
                for (int i = 0; i < rw && whole; ++i) whole = free(x + i, y + rh);
                if (whole) ++rh;
            }
            for (int j = 0; j < rh; ++j)
                for (int i = 0; i < rw; ++i) taken[std::size_t(y + j) * w + x + i] = true;
            rects.push_back({x, y, rw, rh});
        }
    }
    return rects;
}

Json WriteScene(const LevelSource& level)
{
    const Cell spawn = Find(level, 'S');
    Json objects = Json::array();
    objects.push_back(LevelManager(level));
    objects.push_back({{"id", "spawn"}, {"name", "SpawnPoint"}, {"transform", Position(spawn.x + 0.5f, float(spawn.y))}});
    objects.push_back(CameraObject(level, spawn));
    objects.push_back(Terrain(level));
    Water(level, objects);
    Bounds(level, objects);
    Hills(level, objects);
    Things(level, objects);
    objects.push_back(FinishObject(level, Find(level, 'F')));
    Sets(level, objects);
    return {{"_notes", {"Generated by tools/levelbuild from " + level.file + "; edit the source, not this file."}},
            {"objects", objects}};
}

} // namespace levelbuild
