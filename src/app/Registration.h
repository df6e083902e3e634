#pragma once
// Registration: the one place that lists every engine layer and every game
// folder. Static libraries drop object files nothing references, so nothing
// registers itself; main (through App) and the tests call these.
#include "app/CommandLine.h"

namespace ct {

class Engine;
class TypeRegistry;
class AssetDatabase;

/// Asset loaders of every engine layer (prefabs, sprites, clips, ...).
void RegisterAllAssets(AssetDatabase& assets);
/// Component tables of the engine layers (physics, render, audio, ...).
void RegisterEngineComponents(TypeRegistry& types);
/// Component tables of the game's folders (level, player, pickups, ...).
/// Runs after RegisterEngineComponents: game classes may extend engine ones.
void RegisterGameComponents(TypeRegistry& types);
/// Services and scene systems of every engine layer, in frame order: input and
/// window first, then physics, then drawing and sound.
void InstallEngineLayers(Engine& engine, const CommandLine& options);

} // namespace ct
