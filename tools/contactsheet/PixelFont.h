#pragma once
// A 3x5 capital-letter font drawn straight into RGBA32 surfaces, so the contact sheet needs no
// font file. Lower case prints as capitals; characters it lacks print as a small box.
#include <SDL.h>

#include <string>

class PixelFont {
public:
    static constexpr int kGlyphWidth = 3;
    static constexpr int kGlyphHeight = 5;

    // Width in pixels of `text` at `scale` (one blank column between letters).
    static int Width(const std::string& text, int scale);
    // Draws with the top-left at (x, y); clipped to the surface.
    static void Draw(SDL_Surface* target, const std::string& text, int x, int y, int scale, SDL_Color colour);
};
