/*
 * Turns colour text into RGBA values and keeps them in a table indexed by character code, where a
 * character without an entry reads as transparent black.
 */
#include "Palette.h"

#include <cctype>

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<Rgba> Palette::ParseColour(const std::string& text)
{
    // Either length leaves whole pairs of digits after the '#', so text[i + 1] below stays in
    // range; six digits keep the alpha of 255.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return std::nullopt;
    uint8_t channels[4] = {0, 0, 0, 255};
    for (size_t i = 1, n = 0; i < text.size(); i += 2, ++n) {
        int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        channels[n] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return Rgba{channels[0], channels[1], channels[2], channels[3]};
}

bool Palette::IsUsableChar(char c)
{
    unsigned char u = static_cast<unsigned char>(c);
    return u > 32 && u < 127 && c != '.' && c != '_' && c != '#';
}

void Palette::Define(char c, Rgba colour)
{
    // The index is not checked here: `c` must be below 128, which IsUsableChar ensures. A second
    // definition replaces the first.
    colours_[static_cast<unsigned char>(c)] = colour;
}

bool Palette::Has(char c) const
{
    unsigned char u = static_cast<unsigned char>(c);
    return u < 128 && colours_[u].has_value();
}

Rgba Palette::Colour(char c) const
{
    return Has(c) ? *colours_[static_cast<unsigned char>(c)] : Rgba{};
}
