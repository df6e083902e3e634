#pragma once
// FlatTile: a tile picture that is mostly one colour (a sky with a few clouds),
// described as that colour and the rectangles that hold its other pixels.
//
// Drawing such a tile over a large area as one fill of the colour plus the
// rectangles gives the same pixels as drawing it whole, for a small part of
// the texture work. Only fully opaque tiles qualify: a transparent pixel must
// show what lies under it, not the fill.
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/PixelRect.h"

struct SDL_Surface;

namespace ct {

struct FlatTile {
    /// The colour on most pixels (opaque).
    Color colour;
    /// Rectangles of the surface, inside the tile, that hold every pixel of
    /// another colour (in blocks of 2 x 2, or larger ones where thin lines would
    /// make many small rectangles, so some pixels of the colour too); they do not
    /// overlap.
    std::vector<PixelRect> detail;

    /// The pixels the detail rectangles cover.
    int detailPixels() const;

    /// The description of `rect` of `surface` (RGBA32), or nothing when the tile
    /// has a pixel that is not fully opaque, when no colour covers at least half of
    /// it, or when the surface cannot be read.
    static std::optional<FlatTile> Of(const SDL_Surface* surface, const PixelRect& rect);
};

} // namespace ct
