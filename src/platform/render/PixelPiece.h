#pragma once
// PixelPiece: a rectangle of an image that holds pixels, every one of them fully
// opaque or not. An image cut into pieces is drawn piece by piece: empty parts
// cost nothing, opaque ones are copied without blending, and the picture is the
// same as the whole image's.
#include <vector>

#include "platform/render/PixelRect.h"

struct SDL_Surface;

namespace ct {

struct PixelPiece {
    PixelRect rect;
    bool opaque = false;

    /// The pieces of `rect` of `surface` (RGBA32), found in square blocks of
    /// `block` pixels (the last ones cut): runs of blocks of one kind (opaque,
    /// partly transparent) along each row, merged down while the next rows repeat
    /// them. Wholly transparent blocks are in none; pieces never overlap; opaque
    /// pieces come first. Empty when the surface cannot be read.
    static std::vector<PixelPiece> Of(const SDL_Surface* surface, const PixelRect& rect, int block);
};

} // namespace ct
