#pragma once
// PrefabCheck: every prefab and the music a level source names must exist in
// the asset folder, so a misspelt path stops the build at its line instead of
// the game at load (or a level playing in silence).
#include <string>

#include "LevelSource.h"

namespace levelbuild {

/// Throws LevelError at the first legend or place line whose prefab is not a
/// file under `assetDir`.
void CheckPrefabsExist(const LevelSource& level, const std::string& assetDir);

/// Throws LevelError at the music line when its clip is neither a file under
/// `assetDir` nor rendered at build time from a definition there
/// (audio/music/<name>.music.json gives audio/music/<name>.<any extension>).
void CheckMusicExists(const LevelSource& level, const std::string& assetDir);

} // namespace levelbuild
