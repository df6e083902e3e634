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

namespace {

enum class Cell { Empty, Opaque, Partial };

/// What the `px` x `px` cell at (x, y) of `s` (RGBA32) holds.
Cell Classify(const SDL_Surface* s, int x, int y, int px) {
    bool any = false, all = true;
    for (int j = 0; j < px; ++j) {
        const auto* row = static_cast<const Uint8*>(s->pixels) + size_t(y + j) * size_t(s->pitch) + size_t(x) * 4;
        for (int i = 0; i < px; ++i) {
            Uint8 a = row[size_t(i) * 4 + 3];
            any |= a != 0;
            all &= a == 255;
        }
    }
    return all ? Cell::Opaque : any ? Cell::Partial : Cell::Empty;
}

/// Runs of like cells along each row, merged down while the next row repeats them.
std::vector<TileChunks::Piece> PiecesOf(const SDL_Surface* s, int cols, int rows, int px) {
    struct Run {
        int from, to;
        Cell kind;
        int top, height;
    };
    std::vector<Run> open, done;
    for (int r = 0; r < rows; ++r) {
        std::vector<Run> here;
        for (int c = 0; c < cols;) {
            Cell kind = Classify(s, c * px, r * px, px);
            int end = c + 1;
            while (end < cols && Classify(s, end * px, r * px, px) == kind) ++end;
            if (kind != Cell::Empty) here.push_back({c, end, kind, r, 1});
            c = end;
        }
        std::vector<Run> next;
        for (Run& run : here) {
            auto same = std::find_if(open.begin(), open.end(), [&](const Run& o) {
                return o.from == run.from && o.to == run.to && o.kind == run.kind;
            });
            if (same != open.end()) {
                run.top = same->top;
                run.height = same->height + 1;
                open.erase(same);
            }
            next.push_back(run);
        }
        done.insert(done.end(), open.begin(), open.end());
        open = std::move(next);
    }
    done.insert(done.end(), open.begin(), open.end());
    std::vector<TileChunks::Piece> out;
    for (Cell kind : {Cell::Opaque, Cell::Partial})
        for (const Run& run : done)
            if (run.kind == kind)
                out.push_back({{run.from * px, run.top * px, (run.to - run.from) * px, run.height * px},
                               kind == Cell::Opaque});
    return out;
}

} // namespace

const std::vector<TileChunks::Piece>& TileChunks::Pieces(int cx, int cy) const {
    static const std::vector<Piece> none;
    if (cx < 0 || cy < 0 || cx >= chunksWide_ || cy >= chunksHigh_) return none;
    return pieces_[size_t(cy) * size_t(chunksWide_) + size_t(cx)];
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
    pieces_.clear();
    chunksWide_ = chunksHigh_ = 0;
    cellPixels_ = 0;
    if (!tileset_ || width_ <= 0 || height_ <= 0) return;
    std::shared_ptr<Sprite> first = tileset_->FrameSprite(0);
    cellPixels_ = first && first->rect.w > 0 ? first->rect.w : 16;
    const int px = cellPixels_;
    chunksWide_ = (width_ + kCells - 1) / kCells;
    chunksHigh_ = (height_ + kCells - 1) / kCells;
    chunks_.resize(size_t(chunksWide_) * size_t(chunksHigh_));
    pieces_.resize(chunks_.size());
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
                    ids[size_t(rowsHere - 1 - j) * size_t(cells) + size_t(i)] = id;
                    any = true;
                }
            }
            if (!any) continue;
            // Baked once here for its pieces and let go: the texture bakes it again
            // when first drawn, so chunks that never come on screen take no memory.
            SDL_Surface* out = Bake(*tileset_, ids, cells, px);
            if (!out) return;
            size_t at = size_t(cy) * size_t(chunksWide_) + size_t(cx);
            pieces_[at] = PiecesOf(out, cells, rowsHere, px);
            SDL_FreeSurface(out);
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
            if (src.w == px && src.h == px) SDL_BlitSurface(from, &src, out, &dst);
            else SDL_BlitScaled(from, &src, out, &dst);
            SDL_SetSurfaceBlendMode(from, mode);
        }
    }
    return out;
}

} // namespace ct
