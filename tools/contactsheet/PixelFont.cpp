/*
 * Draws text from a built-in table of 3x5 bit patterns. Draw looks up each byte with Rows,
 * enlarges each set bit into a square of scale by scale pixels and hands those to Plot, which
 * clips them. Nothing is blended, and unset bits leave the target as it was.
 */
#include "PixelFont.h"

#include <cctype>
#include <cstring>

namespace {

// Each glyph: five rows of three bits, the high bit the left column.
struct Glyph {
    // Compared with the upper-cased input, so a lower-case entry would never be found.
    char c;
    // 'L' is {4, 4, 4, 4, 7}: binary 100 four times for the stem, then 111 for the foot.
    unsigned char rows[5];
};

constexpr Glyph kGlyphs[] = {
    {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}}, {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}},
    {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}}, {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}},
    {'I', {7, 2, 2, 2, 7}}, {'J', {1, 1, 1, 5, 2}}, {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}},
    {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}}, {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}},
    {'Q', {2, 5, 5, 6, 3}}, {'R', {6, 5, 6, 5, 5}}, {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}},
    {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}}, {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}},
    {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}}, {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}},
    {'2', {6, 1, 2, 4, 7}}, {'3', {6, 1, 2, 1, 6}}, {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 6, 1, 6}},
    {'6', {3, 4, 7, 5, 7}}, {'7', {7, 1, 1, 2, 2}}, {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 6}},
    {' ', {0, 0, 0, 0, 0}}, {'-', {0, 0, 7, 0, 0}}, {'_', {0, 0, 0, 0, 7}}, {'.', {0, 0, 0, 0, 2}},
    {',', {0, 0, 0, 2, 4}}, {':', {0, 2, 0, 2, 0}}, {'/', {1, 1, 2, 4, 4}}, {'(', {1, 2, 2, 2, 1}},
    {')', {4, 2, 2, 2, 4}}, {'=', {0, 7, 0, 7, 0}}, {'+', {0, 2, 7, 2, 0}}, {'#', {5, 7, 5, 7, 5}},
};

const unsigned char* Rows(char c)
{
    static constexpr unsigned char box[5] = {7, 5, 5, 5, 7};
    // toupper is undefined for negative values, hence the cast to unsigned char first.
    char up = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const Glyph& g : kGlyphs)
        if (g.c == up)
            return g.rows;
    return box;
}

void Plot(SDL_Surface* s, int x, int y, SDL_Color c)
{
    if (x < 0 || y < 0 || x >= s->w || y >= s->h)
        return;
    auto* p = static_cast<Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch + x * 4;
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

} // namespace

int PixelFont::Width(const std::string& text, int scale)
{
    // The formula would give -scale for empty text. For "AB" at scale 2 it gives (2 * 4 - 1) * 2 =
    // 14, without a blank column after the last letter.
    if (text.empty())
        return 0;
    return (static_cast<int>(text.size()) * (kGlyphWidth + 1) - 1) * scale;
}

void PixelFont::Draw(SDL_Surface* target, const std::string& text, int x, int y, int scale, SDL_Color colour)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char* rows = Rows(text[i]);
        int gx = x + static_cast<int>(i) * (kGlyphWidth + 1) * scale;
        // 4 >> rx tests bits 4, 2 and 1, going from the left column to the right.
        for (int ry = 0; ry < kGlyphHeight; ++ry)
            for (int rx = 0; rx < kGlyphWidth; ++rx)
                if (rows[ry] & (4 >> rx))
                    for (int sy = 0; sy < scale; ++sy)
                        for (int sx = 0; sx < scale; ++sx)
                            Plot(target, gx + rx * scale + sx, y + ry * scale + sy, colour);
    }
}
