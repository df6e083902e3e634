/*
 * Cuts a tile map into square blocks of cells and gives each block that shows something one
 * texture. Sync compares the map with the remembered one and calls Build on a difference; Build
 * records tile ids per block, and Bake paints them into a surface when the texture first needs its
 * pixels. Chunk then hands out the results, so Sync has to come before it.
 */
#include "platform/render/TileChunks.h"

#include <SDL.h>

#include <algorithm>

#include "platform/render/SpriteSheet.h"
#include "platform/render/Tilemap.h"

namespace ct {

void TileChunks::Sync(const Tilemap& map) {
    if (map.width == width_ && map.height == height_ && map.tileset == tileset_ && map.tiles == tiles_) return;
    Build(map);
}

// Null means either outside the grid or a block with nothing to draw. The pointer is owned by
// chunks_, so a rebuild can end its life.
Texture* TileChunks::Chunk(int cx, int cy) const {
    if (cx < 0 || cy < 0 || cx >= chunksWide_ || cy >= chunksHigh_) return nullptr;
    return chunks_[size_t(cy) * size_t(chunksWide_) + size_t(cx)].get();
}

void TileChunks::Build(const Tilemap& map) {
    ++builds_;
    tiles_ = map.tiles;
    width_ = map.width;
    height_ = map.height;
    tileset_ = map.tileset;
    chunks_.clear();
    chunksWide_ = chunksHigh_ = 0;
    cellPixels_ = 0;
    // The inputs are already remembered and the grid emptied, so an undrawable map yields no
    // chunks and Sync does not rebuild it until something changes.
    if (!tileset_ || width_ <= 0 || height_ <= 0) return;
    std::shared_ptr<Sprite> first = tileset_->FrameSprite(0);
    cellPixels_ = first && first->rect.w > 0 ? first->rect.w : 16;
    const int px = cellPixels_;
    // Rounds up so a partial block at the edge gets a chunk: if kCells were 16, a width of 40
    // would give 55 / 16 = 3, the last one 8 cells wide.
    chunksWide_ = (width_ + kCells - 1) / kCells;
    chunksHigh_ = (height_ + kCells - 1) / kCells;
    chunks_.resize(size_t(chunksWide_) * size_t(chunksHigh_));
    for (int cy = 0; cy < chunksHigh_; ++cy) {
        for (int cx = 0; cx < chunksWide_; ++cx) {
            int cells = std::min(kCells, width_ - cx * kCells), rowsHere = std::min(kCells, height_ - cy * kCells);
            // The chunk's cells, top row first as in the picture; -1 where nothing is drawn.
            std::vector<int> ids(size_t(cells) * size_t(rowsHere), -1);
            bool any = false;
            for (int j = 0; j < rowsHere; ++j) {
                for (int i = 0; i < cells; ++i) {
                    int id = map.GetTile(cx * kCells + i, cy * kCells + j);
                    std::shared_ptr<Sprite> s = tileset_->FrameSprite(id);
                    if (!s || !s->texture) continue;
                    // Map rows count upwards but picture rows downwards: with 4 rows, map row 0
                    // lands in picture row 3.
                    ids[size_t(rowsHere - 1 - j) * size_t(cells) + size_t(i)] = id;
                    any = true;
                }
            }
            if (!any) continue;
            // Baked when first drawn, so chunks that never come on screen take no memory.
            size_t at = size_t(cy) * size_t(chunksWide_) + size_t(cx);
            // The lambda owns its ids and shares the tileset, so baking needs neither the map nor
            // this object.
            chunks_[at] = Texture::Deferred(cells * px, rowsHere * px,
                                            [tileset = tileset_, ids = std::move(ids), cells, px] {
                                                return Bake(*tileset, ids, cells, px);
                                            });
        }
    }
}

SDL_Surface* TileChunks::Bake(const SpriteSheet& tileset, const std::vector<int>& ids, int cells, int px) {
    int rows = int(ids.size()) / cells;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, cells * px, rows * px, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    // Cells with id -1 are skipped below and stay transparent.
    SDL_FillRect(out, nullptr, 0);
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < cells; ++i) {
            int id = ids[size_t(j) * size_t(cells) + size_t(i)];
            if (id < 0) continue;
            std::shared_ptr<Sprite> s = tileset.FrameSprite(id);
            SDL_Surface* from = s && s->texture ? s->texture->surface() : nullptr;
            if (!from) continue;
            // The cell's pixels as they are, alpha included: blending happens when drawn.
            SDL_BlendMode mode;
            SDL_GetSurfaceBlendMode(from, &mode);
            SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
            SDL_Rect src{s->rect.x, s->rect.y, s->rect.w, s->rect.h};
            SDL_Rect dst{i * px, j * px, px, px};
            // A tile whose size differs from the cell is stretched to fill it.
            if (src.w == px && src.h == px) SDL_BlitSurface(from, &src, out, &dst);
            else SDL_BlitScaled(from, &src, out, &dst);
            SDL_SetSurfaceBlendMode(from, mode);
        }
    }
    return out;
}

} // namespace ct
