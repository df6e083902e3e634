/*
 * Edits grids of palette characters, which are stored row by row. Compositing, replacing, filling
 * and erasing change the canvas in place, while mirroring, flipping, shifting and rotating return
 * a new one. At and Set do not check bounds, so loops whose coordinates can leave the grid ask
 * Contains first.
 */
#include "Canvas.h"

#include <stdexcept>

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, kTransparent)
{
}

void Canvas::Composite(const Canvas& src, int x, int y)
{
    for (int sy = 0; sy < src.height_; ++sy) {
        for (int sx = 0; sx < src.width_; ++sx) {
            char c = src.At(sx, sy);
            if (c == kTransparent || !Contains(x + sx, y + sy))
                continue;
            // A clear marker is stored as transparent, so it cuts a hole in this canvas instead of
            // leaving a '_' behind.
            Set(x + sx, y + sy, c == kClear ? kTransparent : c);
        }
    }
}

Canvas Canvas::Mirrored() const
{
    Canvas out(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            out.Set(width_ - 1 - x, y, At(x, y));
    return out;
}

Canvas Canvas::Flipped() const
{
    Canvas out(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            out.Set(x, height_ - 1 - y, At(x, y));
    return out;
}

Canvas Canvas::Shifted(int dx, int dy) const
{
    Canvas out(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (out.Contains(x + dx, y + dy))
                out.Set(x + dx, y + dy, At(x, y));
    return out;
}

Canvas Canvas::Rotated(int quarters) const
{
    // Brings the count into 0 to 3, negatives too: -1 % 4 is -1, and (-1 + 4) % 4 gives 3, one
    // quarter turn back.
    quarters = ((quarters % 4) + 4) % 4;
    if (quarters % 2 == 1 && width_ != height_)
        throw std::invalid_argument("a quarter turn needs a square frame");
    Canvas out = *this;
    for (int q = 0; q < quarters; ++q) {
        Canvas turned(out.height_, out.width_);
        // Clockwise: the left column becomes the top row.
        for (int y = 0; y < out.height_; ++y)
            for (int x = 0; x < out.width_; ++x)
                turned.Set(out.height_ - 1 - y, x, out.At(x, y));
        out = turned;
    }
    return out;
}

void Canvas::Replace(char from, char to)
{
    for (char& c : pixels_)
        if (c == from)
            c = to;
}

void Canvas::FillOpaque(char fill)
{
    for (char& c : pixels_)
        if (c != kTransparent && c != kClear)
            c = fill;
}

void Canvas::Erase(int x, int y, int w, int h)
{
    // Each pixel is tested, so the rectangle may hang over the edge; a zero or negative size
    // erases nothing.
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px)
            if (Contains(px, py))
                Set(px, py, kTransparent);
}

void Canvas::ResolveClear()
{
    Replace(kClear, kTransparent);
}

bool Canvas::IsEmpty() const
{
    // Clear markers count as empty, and a canvas without pixels is empty too.
    for (char c : pixels_)
        if (c != kTransparent && c != kClear)
            return false;
    return true;
}
