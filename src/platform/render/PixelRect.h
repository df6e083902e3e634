#pragma once

namespace ct {

/// A rectangle of an image in pixels; (x, y) is its top-left corner.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
};

} // namespace ct
