#pragma once
// PrefabCheck: every prefab a level source names must exist in the asset
// folder, so a misspelt path stops the build at its line instead of the game
// at load.
#include <string>

#include "LevelSource.h"

namespace levelbuild {

/// Throws LevelError at the first legend or place line whose prefab is not a
/// file under `assetDir`.
void CheckPrefabsExist(const LevelSource& level, const std::string& assetDir);

} // namespace levelbuild
