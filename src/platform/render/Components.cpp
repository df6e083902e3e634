/*
 * Enters the render components in the type registry under their names.
 */
#include "platform/render/Components.h"

#include "platform/core/Reflection.h"
#include "platform/render/Camera.h"
#include "platform/render/FollowCamera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Tilemap.h"

namespace ct {

void RegisterRenderComponents(TypeRegistry& types) {
    types.Register<Renderer2D>("Renderer2D");
    // The second string names the base type, registered just above, ahead of both types that refer
    // to it.
    types.Register<SpriteRenderer>("SpriteRenderer", "Renderer2D");
    types.Register<Tilemap>("Tilemap", "Renderer2D");
    types.Register<Camera>("Camera");
    types.Register<FollowCamera>("FollowCamera");
}

} // namespace ct
