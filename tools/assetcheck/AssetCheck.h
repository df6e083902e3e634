#pragma once
// AssetCheck: what the game loads against what the asset folders hold.
//
// Roots are the scenes of the project's build list and the asset paths written
// as string literals in the game's sources; from there every scene, prefab and
// animator file is followed for the paths it names ("sprites/...#tag",
// "audio/...", "anim/...", "prefabs/...", "fonts/..."). A path that no folder
// holds is missing; a file that nothing reaches is unused.
#include <map>
#include <set>
#include <string>
#include <vector>

namespace ct {

struct AssetReport {
    /// path -> the file that names it
    std::map<std::string, std::string> missing;
    std::set<std::string> unused;
    std::set<std::string> used;
};

class AssetCheck {
public:
    /// `assetDirs`: source and generated asset folders; `sourceDirs`: code to scan for literals.
    AssetCheck(std::vector<std::string> assetDirs, std::vector<std::string> sourceDirs);
    AssetReport Run() const;

    /// The asset paths a JSON text names (part before '#', deduplicated).
    static std::set<std::string> PathsIn(const std::string& jsonText);
    /// The asset paths string literals in a source text name.
    static std::set<std::string> LiteralsIn(const std::string& sourceText);

private:
    std::set<std::string> Available() const;
    std::string Find(const std::string& path) const;
    std::vector<std::string> assetDirs_;
    std::vector<std::string> sourceDirs_;
};

} // namespace ct
