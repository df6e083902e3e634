#pragma once
// Project: the settings in assets/project.json: layer and tag names, which
// layers collide, the build list of scenes and the start scene.
//
//   {"layers": {"0": "Default", "9": "Player"}, "tags": ["Player", "Enemy"],
//    "collisions": [["Player", "Enemy"], ...]   pairs that collide (or "ignore": [...])
//    "scenes": ["MainMenu", "Level_0", ...], "startScene": "MainMenu"}
//
// Collisions: every pair collides unless "collisions" is given, which starts from
// none and lists the pairs that do. "ignore" then removes pairs, and
// "only": {"Dying": ["Ground"]} makes a layer collide with exactly those layers.
// Layers are named or numbered in all three. "Untagged" is always a tag; the
// start scene defaults to the first of "scenes". Keys starting with "_" are
// notes. A bad file changes nothing: Parse keeps the settings it had.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ct {

class Project {
public:
    Project();
    /// Reads the settings; false with `error` (naming file and line) on a bad file.
    bool Parse(const std::string& text, const std::string& file, std::string& error);

    /// -1 when no layer has that name.
    int LayerIndex(const std::string& name) const;
    const std::string& LayerName(int layer) const;
    bool HasTag(const std::string& tag) const;
    void AddTag(const std::string& tag) { tags_.push_back(tag); }
    /// Whether layers a and b collide (symmetric). All collide by default.
    bool LayersCollide(int a, int b) const;
    void SetLayersCollide(int a, int b, bool collide);
    /// The bit mask of layers that collide with `layer`.
    uint32_t CollisionMask(int layer) const { return matrix_[size_t(layer & 31)]; }

    const std::vector<std::string>& scenes() const { return scenes_; }
    void SetScenes(std::vector<std::string> s) { scenes_ = std::move(s); }
    /// -1 when the scene is not in the build list.
    int BuildIndex(const std::string& scene) const;
    const std::string& startScene() const { return startScene_; }

private:
    std::array<std::string, 32> layers_;
    std::vector<std::string> tags_;
    std::array<uint32_t, 32> matrix_;
    std::vector<std::string> scenes_;
    std::string startScene_;
};

} // namespace ct
