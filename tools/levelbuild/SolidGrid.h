#pragma once
// SolidGrid: which cells of a level map are terrain. Cell (0, 0) is the
// bottom-left one, y grows upwards (the way the Tilemap counts).
//
// Outside the map: cells beyond the left, right and bottom edges count as
// solid (the ground goes on past the frame, so no edge tiles are drawn
// there); cells above the top row count as open sky.
#include <cstddef>
#include <vector>

namespace levelbuild {

class SolidGrid {
public:
    SolidGrid(int width, int height) : width_(width), height_(height), cells_(std::size_t(width) * height, false) {}

    int width() const { return width_; }
    int height() const { return height_; }
    void Set(int x, int y, bool solid) { cells_[std::size_t(y) * width_ + x] = solid; }
    /// Any cell, inside the map or not (see above).
    bool Solid(int x, int y) const
    {
        if (y >= height_) return false;
        if (x < 0 || x >= width_ || y < 0) return true;
        return cells_[std::size_t(y) * width_ + x];
    }

private:
    int width_, height_;
    std::vector<bool> cells_;
};

} // namespace levelbuild
