#pragma once
// The render layer's component table.
namespace ct {

class TypeRegistry;

/// Registers Renderer2D (base), SpriteRenderer, Tilemap, Camera, FollowCamera.
void RegisterRenderComponents(TypeRegistry& types);

} // namespace ct
