/*
 * Wires drawing into an engine in a fixed order: asset loaders first, then the graphics object,
 * then a factory that builds a RenderSystem for a scene around a plain pointer to that object.
 */
#include "platform/render/InstallRender.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderSystem.h"

namespace ct {

bool InstallRender(Engine& engine, const GraphicsOptions& options, std::string* error) {
    RegisterRenderAssets(engine.assets());
    auto graphics = std::make_unique<Graphics>(options);
    Graphics* g = nullptr;
    bool ok = graphics->ok();
    if (ok) {
        // Taken before the move below, which leaves `graphics` null. The scene factory captures
        // this pointer, and it stays null when creation failed.
        g = graphics.get();
        g->Attach(engine);
        engine.AddService(std::move(graphics));
    } else {
        Log::Error("Graphics: " + graphics->error());
        if (error) *error = graphics->error();
    }
    // Headless runs draw only when a screenshot asks: a replay costs simulation only.
    if (options.headless) engine.SetDrawEveryFrame(false);
    SortingLayers layers = SortingLayers::FromProject(engine.assets());
    engine.AddSceneSystem([g, layers](Scene& scene) { return std::make_unique<RenderSystem>(scene, g, layers); });
    return ok;
}

} // namespace ct
