#pragma once
// The asset kinds of the render layer, loaded by path through the AssetDatabase:
//
//   Texture      "x/y.png"                    a PNG
//   SpriteSheet  "x/y.json"                   a sheet (see SpriteSheet.h)
//   Sprite       "x/y.json#tag", "#tag:i", "#frame name"   a frame of a sheet
//                "x/y.png"                    the whole image, pivot at the centre, 16 px/unit
//
// The database keeps one asset per path, so one path serves one kind: a bare
// "x/y.json" is the sheet (asking it for a Sprite is an error naming the
// "#tag" form), and a PNG used as a Sprite should not also be loaded as a
// Texture. Sprites of one sheet are shared: every path naming the same frame
// gives the same Sprite object. Messages name the file
// ("assets/sprites/x/y.json: ...").
namespace ct {

class AssetDatabase;

/// Registers the loaders above. InstallRender calls it; bare engines (tests,
/// tools) call it themselves.
void RegisterRenderAssets(AssetDatabase& assets);

} // namespace ct
