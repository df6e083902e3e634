/*
 * Looks up and edits the cells of a tile grid, turns its solid cells into box colliders and draws
 * the grid chunk by chunk. Reads, merging and collider building all go through GetTile, so a list
 * shorter than the grid simply reads as empty cells. The colliders are a snapshot taken on
 * creation and on RebuildColliders: after SetTile changes a solid cell the old boxes stay until
 * RebuildColliders runs. Drawing needs no such call, because Draw syncs the chunks first.
 */
#include "platform/render/Tilemap.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Graphics.h"

namespace ct {

int Tilemap::GetTile(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return -1;
    // The list starts with the top row, so y is flipped: in a 4 x 3 grid cell (1, 0) is at (3 - 1
    // - 0) * 4 + 1 = 9, in the last row.
    size_t i = size_t(height - 1 - y) * size_t(width) + size_t(x);
    return i < tiles.size() ? tiles[i] : -1;
}

void Tilemap::SetTile(int x, int y, int tile) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    size_t need = size_t(width) * size_t(height);
    // Growing appends empty cells at the end of the list, which are the lower rows. A list that is
    // already too long is left as it is.
    if (tiles.size() < need) tiles.resize(need, -1);
    tiles[size_t(height - 1 - y) * size_t(width) + size_t(x)] = tile;
}

bool Tilemap::IsSolid(int x, int y) const {
    int t = GetTile(x, y);
    // The t >= 0 test comes first, so a -1 listed in solid cannot make empty or outside cells
    // collide.
    return t >= 0 && std::find(solid.begin(), solid.end(), t) != solid.end();
}

std::vector<CellRect> Tilemap::SolidRects() const {
    std::vector<CellRect> out;
    if (width <= 0 || height <= 0) return out;
    std::vector<char> used(size_t(width) * size_t(height), 0);
    // used counts rows from the bottom, unlike tiles. IsSolid must be asked first: it turns down
    // cells outside the grid before used is indexed.
    auto free = [&](int x, int y) { return IsSolid(x, y) && !used[size_t(y) * size_t(width) + size_t(x)]; };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!free(x, y)) continue;
            // With cells 0 to 2 solid in row 0 and cells 0 to 1 in row 1, the first rectangle is
            // {0, 0, 3, 1}: row 1 lacks cell 2, so it cannot join. Row 1 then gives {0, 1, 2, 1}.
            int w = 1;
            while (x + w < width && free(x + w, y)) ++w;
            int h = 1;
            for (; y + h < height; ++h) {
                bool whole = true;
                for (int i = 0; i < w && whole; ++i) whole = free(x + i, y + h);
                if (!whole) break;
            }
            // Marking the cells keeps the rectangles from overlapping, so each solid cell ends up
            // in exactly one.
            for (int j = 0; j < h; ++j)
                for (int i = 0; i < w; ++i) used[size_t(y + j) * size_t(width) + size_t(x + i)] = 1;
            out.push_back({x, y, w, h});
        }
    }
    return out;
}

GameObject* Tilemap::colliderObject() const {
    Transform* t = transform().Find(kColliderObjectName);
    return t ? &t->gameObject() : nullptr;
}

void Tilemap::RebuildColliders() {
    std::vector<CellRect> rects = SolidRects();
    GameObject* holder = colliderObject();
    if (holder) {
        // A copied tilemap brings its holder along; clear it rather than add a second.
        for (BoxCollider2D* box : holder->GetComponents<BoxCollider2D>()) scene().Destroy(box);
    } else {
        // No child is made for a map without solid cells, but one that already exists is kept,
        // even if it ends up without boxes.
        if (rects.empty()) return;
        holder = &scene().CreateObject(kColliderObjectName, &transform());
    }
    holder->SetTag(gameObject().tag());
    holder->SetLayer(gameObject().layer());
    holder->transform().SetLocalPosition({0, 0, 0});
    for (const CellRect& r : rects) {
        auto* box = holder->AddComponent<BoxCollider2D>();
        box->size = {float(r.w), float(r.h)};
        // The offset is the rectangle's centre measured from the map's corner: {2, 0, 3, 1} gives
        // (3.5, 0.5). This is why the holder's local position is reset to zero above.
        box->offset = {float(r.x) + float(r.w) / 2, float(r.y) + float(r.h) / 2};
        box->friction = friction;
    }
}

void Tilemap::OnCreate() { RebuildColliders(); }

Vector2 Tilemap::CellCenter(int x, int y) const {
    Vector2 o = transform().position().xy();
    return {o.x + float(x) + 0.5f, o.y + float(y) + 0.5f};
}

Bounds2D Tilemap::Bounds() const {
    Vector2 o = transform().position().xy();
    return {o, o + Vector2{float(std::max(width, 0)), float(std::max(height, 0))}};
}

void Tilemap::Draw(const WorldView& view) {
    if (!tileset || width <= 0 || height <= 0) return;
    chunks_->Sync(*this);
    const int px = chunks_->cellPixels();
    if (px <= 0) return;
    Vector2 o = transform().position().xy();
    constexpr int n = TileChunks::kCells;
    // Only the chunks on screen.
    int cx0 = std::max(0, int(std::floor((view.visible.min.x - o.x) / n)));
    // Floor rather than truncation keeps a view edge left of or below the map at a negative chunk,
    // which max then clamps to 0. A view from 20 to 50 units covers chunks 1 to 3. When the view
    // misses the map the first index exceeds the last and the loops do nothing.
    int cy0 = std::max(0, int(std::floor((view.visible.min.y - o.y) / n)));
    int cx1 = std::min(chunks_->chunksWide() - 1, int(std::floor((view.visible.max.x - o.x) / n)));
    int cy1 = std::min(chunks_->chunksHigh() - 1, int(std::floor((view.visible.max.y - o.y) / n)));
    SpriteDrawOptions opt;
    opt.color = color;
    for (int cy = cy0; cy <= cy1; ++cy) {
        for (int cx = cx0; cx <= cx1; ++cx) {
            Texture* chunk = chunks_->Chunk(cx, cy);
            if (!chunk) continue;
            // Unrounded: the drawing rounds every cell pixel's edge from the same origin, so a
            // chunk ends on the very pixel where the next one starts, at any scale.
            float left = view.ToScreen({o.x + float(cx * n), 0}).x;
            // The top edge is found from the texture's own row count, so a chunk with fewer than
            // 16 rows still sits on its bottom edge: 40 pixels at 8 per cell are 5 rows.
            float top = view.ToScreen({0, o.y + float(cy * n) + float(chunk->height() / px)}).y;
            view.graphics.DrawScaled(*chunk, PixelRect{0, 0, chunk->width(), chunk->height()}, left, top,
                                     view.pixelsPerUnit / float(px), opt);
        }
    }
}

void Tilemap::Reflect(TypeBuilder<Tilemap>& t) {
    t.Field("tileset", &Tilemap::tileset)
        .Field("width", &Tilemap::width, FieldRange::TilemapSide())
        .Field("height", &Tilemap::height, FieldRange::TilemapSide())
        .Field("tiles", &Tilemap::tiles)
        .Field("solid", &Tilemap::solid)
        .Field("color", &Tilemap::color)
        .Field("friction", &Tilemap::friction)
        .Operation("RebuildColliders", &Tilemap::RebuildColliders);
}

} // namespace ct
