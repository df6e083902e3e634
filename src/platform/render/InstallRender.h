#pragma once
// Puts the render layer into an engine: the Graphics service (window or
// headless surface), the render asset loaders, and a RenderSystem for every
// scene. Call it before the first scene is made. Component types are
// registered separately (RegisterRenderComponents, Components.h).
#include <string>

#include "platform/render/Graphics.h"

namespace ct {

class Engine;

/// False with `error` (also logged) when the window or renderer could not be
/// made; the loaders and scene systems are installed anyway, so cameras still
/// follow and scenes still run, drawing nothing.
bool InstallRender(Engine& engine, const GraphicsOptions& options, std::string* error = nullptr);

} // namespace ct
