/*
 * Looks up each prefab path of a parsed level in the asset folder, legend entries first in
 * character order, then placements in source order.
 */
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
    // Groups and blocks have no prefab file to look for.
    for (const Placement& p : level.placements)
        if (p.kind == PlacementKind::Prefab) check(p.prefab, p.line);
}

} // namespace levelbuild
