#pragma once
// Tilemap: a grid of tiles from a tileset sheet, one world unit per cell.
//
// Cell (0, 0) is the bottom-left one; its bottom-left corner is the object's
// world position, x grows right and y up (the object's rotation and scale are
// ignored). `tiles` lists the cells row by row from the TOP row down, as they
// read in a text editor: tiles[(height - 1 - y) * width + x]. A value is a
// frame index of `tileset`; -1 (or any value without a frame) is empty.
//
// Colliders: cells whose tile is listed in `solid` collide. On creation (and on
// RebuildColliders) runs of solid cells are merged greedily into rectangles, and
// each rectangle becomes one BoxCollider2D on a child object named
// "TilemapColliders" that carries the tilemap's tag and layer, so contacts with
// the ground report one box per slab, not one per tile. Without a rigid body
// above it the child is static scenery.
//
// Drawing: the cells are baked into chunk textures of 16 x 16 cells
// (TileChunks.h), rebuilt when `tiles`, the size or the tileset change; only
// the chunks on screen are drawn, each cut to the screen at whole tile pixels.
#include <memory>
#include <vector>

#include "platform/render/Renderer2D.h"
#include "platform/render/SpriteSheet.h"
#include "platform/render/TileChunks.h"

namespace ct {

class GameObject;

/// A rectangle of cells: bottom-left cell (x, y), `w` x `h` cells.
struct CellRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const CellRect&) const = default;
};

class Tilemap : public Renderer2D {
public:
    static constexpr const char* kColliderObjectName = "TilemapColliders";

    std::shared_ptr<SpriteSheet> tileset;
    int width = 0;
    int height = 0;
    std::vector<int> tiles;
    /// Tile indices that collide.
    std::vector<int> solid;
    Color color = Color::White();
    /// Friction of the generated boxes.
    float friction = 0.4f;

    /// -1 outside the grid or when `tiles` is too short.
    int GetTile(int x, int y) const;
    /// Grows `tiles` to width x height as needed; ignored outside the grid.
    void SetTile(int x, int y, int tile);
    bool IsSolid(int x, int y) const;
    /// The solid cells merged into rectangles: each rectangle grows right as far
    /// as it can, then up while whole rows match, scanning bottom row first.
    std::vector<CellRect> SolidRects() const;
    /// Replaces the generated boxes with ones for the current grid. Old boxes go
    /// at the end of the frame.
    void RebuildColliders();
    /// The child holding the boxes, or null before they were built.
    GameObject* colliderObject() const;

    /// Centre of cell (x, y) in world units.
    Vector2 CellCenter(int x, int y) const;
    Bounds2D Bounds() const override;
    void Draw(const WorldView& view) override;

    void OnCreate() override;

    /// The baked chunks as last drawn (tests).
    const TileChunks& chunks() const { return *chunks_; }

    static void Reflect(TypeBuilder<Tilemap>& t);

private:
    // Each component bakes its own cells.
    std::shared_ptr<TileChunks> chunks_ = std::make_shared<TileChunks>();
};

} // namespace ct
