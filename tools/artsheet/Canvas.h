#pragma once
// A grid of palette characters. Sheets keep frames as characters, not colours, so that
// recolouring and palette swaps stay exact; colours are looked up only when writing the PNG.
//
// Two characters are reserved:
//   '.'  transparent; when composited, keeps what is underneath
//   '_'  clear; when composited, makes the pixel underneath transparent
// Coordinates are pixels, x to the right, y downwards, (0, 0) the top-left pixel.
#include <string>
#include <vector>

class Canvas {
public:
    static constexpr char kTransparent = '.';
    static constexpr char kClear = '_';

    Canvas() = default;
    Canvas(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    char At(int x, int y) const { return pixels_[Index(x, y)]; }
    void Set(int x, int y, char c) { pixels_[Index(x, y)] = c; }
    bool operator==(const Canvas& other) const = default;

    // Draws `src` with its top-left pixel at (x, y); parts falling outside are clipped.
    void Composite(const Canvas& src, int x, int y);
    // Left-right mirror about the vertical centre line.
    Canvas Mirrored() const;
    // Upside down.
    Canvas Flipped() const;
    // Moves the content by (dx, dy); what leaves the canvas is lost, what enters is transparent.
    Canvas Shifted(int dx, int dy) const;
    // Clockwise by a quarter turn `quarters` times; 1 and 3 need a square canvas.
    Canvas Rotated(int quarters) const;
    void Replace(char from, char to);
    // Paints every opaque pixel with `c`: flashes and silhouettes.
    void FillOpaque(char c);
    void Erase(int x, int y, int w, int h);
    // After compositing: the clear marker reads as transparent.
    void ResolveClear();
    bool IsEmpty() const;

private:
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * width_ + x; }

    int width_ = 0;
    int height_ = 0;
    std::vector<char> pixels_;
};
