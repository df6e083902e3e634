#pragma once
// TileChunks: a tilemap's cells baked into textures of 16 x 16 cells each, so
// that drawing the map costs a few copies per chunk on screen instead of one
// per tile, and empty chunks cost nothing.
//
// A chunk is drawn by its texture's pieces (Texture::pieces()), so a chunk with a
// ledge in it costs the ledge, and solid ground is drawn without blending.
//
// A chunk's texture makes its pixels when first drawn (or its surface() read)
// and lets them go once drawn, so chunks that never come on screen take no
// memory. Each chunk's texture holds its cells at the tileset's frame size (the first
// frame's; other sizes are scaled into the cell). Rows run top-down as in any
// image: the texture's top row is the chunk's highest cells. Sync() rebuilds
// the chunks when the cells, the size or the tileset changed since the last
// build (a plain comparison of the cell list: code and the console may write
// `tiles` directly).
#include <memory>
#include <vector>

#include "platform/render/Texture.h"

struct SDL_Surface;

namespace ct {

class Tilemap;
class SpriteSheet;

class TileChunks {
public:
    static constexpr int kCells = 16;

    /// Brings the chunks up to date with `map`.
    void Sync(const Tilemap& map);
    /// The texture of chunk (cx, cy) (cells from cx*16, cy*16), or null when it is
    /// empty or outside the map.
    Texture* Chunk(int cx, int cy) const;
    int chunksWide() const { return chunksWide_; }
    int chunksHigh() const { return chunksHigh_; }
    /// Texture pixels per cell (the tileset's frame size), 0 before a build.
    int cellPixels() const { return cellPixels_; }
    /// How many times the chunks were built (tests).
    int builds() const { return builds_; }

private:
    void Build(const Tilemap& map);
    /// The picture of one chunk: `ids` are its cells, top row first, -1 empty.
    static SDL_Surface* Bake(const SpriteSheet& tileset, const std::vector<int>& ids, int cells, int px);

    std::vector<int> tiles_;
    int width_ = -1, height_ = -1;
    std::shared_ptr<SpriteSheet> tileset_;
    std::vector<std::shared_ptr<Texture>> chunks_;
    int chunksWide_ = 0, chunksHigh_ = 0;
    int cellPixels_ = 0;
    int builds_ = 0;
};

} // namespace ct
