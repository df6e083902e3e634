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
    if (!tileset_ || width_ <= 0 || height_ <= 0) return;
    std::shared_ptr<Sprite> first = tileset_->FrameSprite(0);
    cellPixels_ = first && first->rect.w > 0 ? first->rect.w : 16;
    const int px = cellPixels_;
    chunksWide_ = (width_ + kCells - 1) / kCells;
    chunksHigh_ = (height_ + kCells - 1) / kCells;
    chunks_.resize(size_t(chunksWide_) * size_t(chunksHigh_));
    for (int cy = 0; cy < chunksHigh_; ++cy) {
        for (int cx = 0; cx < chunksWide_; ++cx) {
            int cells = std::min(kCells, width_ - cx * kCells), rowsHere = std::min(kCells, height_ - cy * kCells);
            SDL_Surface* out = nullptr;
            for (int j = 0; j < rowsHere; ++j) {
                for (int i = 0; i < cells; ++i) {
                    int x = cx * kCells + i, y = cy * kCells + j;
                    std::shared_ptr<Sprite> s = tileset_->FrameSprite(map.GetTile(x, y));
                    if (!s || !s->texture || !s->texture->surface()) continue;
                    if (!out) {
                        out = SDL_CreateRGBSurfaceWithFormat(0, cells * px, rowsHere * px, 32, SDL_PIXELFORMAT_RGBA32);
                        if (!out) return;
                        SDL_FillRect(out, nullptr, 0);
                    }
                    // The cell's pixels as they are, alpha included: blending happens when drawn.
                    SDL_Surface* from = s->texture->surface();
                    SDL_BlendMode mode;
                    SDL_GetSurfaceBlendMode(from, &mode);
                    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
                    SDL_Rect src{s->rect.x, s->rect.y, s->rect.w, s->rect.h};
                    SDL_Rect dst{i * px, (rowsHere - 1 - j) * px, px, px};
                    if (src.w == px && src.h == px) SDL_BlitSurface(from, &src, out, &dst);
                    else SDL_BlitScaled(from, &src, out, &dst);
                    SDL_SetSurfaceBlendMode(from, mode);
                }
            }
            if (out) chunks_[size_t(cy) * size_t(chunksWide_) + size_t(cx)] = Texture::FromSurface(out);
        }
    }
}

} // namespace ct
