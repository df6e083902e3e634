#include "PrefabCheck.h"

#include <filesystem>

#include "LevelError.h"

namespace levelbuild {

void CheckPrefabsExist(const LevelSource& level, const std::string& assetDir)
{
    auto check = [&](const std::string& prefab, int line) {
        if (!std::filesystem::is_regular_file(std::filesystem::path(assetDir) / prefab))
            throw LevelError(level.file, line, "no prefab \"" + prefab + "\" in " + assetDir);
    };
    for (const auto& [glyph, entry] : level.legend) check(entry.prefab, entry.line);
    for (const Placement& p : level.placements)
        if (p.kind == PlacementKind::Prefab) check(p.prefab, p.line);
}

void CheckMusicExists(const LevelSource& level, const std::string& assetDir)
{
    if (level.music.empty()) return;
    namespace fs = std::filesystem;
    const fs::path clip(level.music);
    if (fs::is_regular_file(fs::path(assetDir) / clip)) return;
    fs::path definition = fs::path(assetDir) / clip.parent_path() / (clip.stem().string() + ".music.json");
    if (fs::is_regular_file(definition)) return;
    throw LevelError(level.file, level.musicLine,
                     "no music \"" + level.music + "\" in " + assetDir + " (nor a definition " +
                         (clip.parent_path() / (clip.stem().string() + ".music.json")).string() + ")");
}

} // namespace levelbuild
