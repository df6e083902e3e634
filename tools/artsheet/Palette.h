#pragma once
// Palette characters and their colours. '.' and '_' are always transparent and cannot
// be redefined; '#' and whitespace cannot be palette characters.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

class Palette {
public:
    // Parses "#RRGGBB" or "#RRGGBBAA"; nothing on any other text.
    static std::optional<Rgba> ParseColour(const std::string& text);
    // True for characters that may name a colour.
    static bool IsUsableChar(char c);

    void Define(char c, Rgba colour);
    bool Has(char c) const;
    // Transparent for '.', '_' and undefined characters.
    Rgba Colour(char c) const;

private:
    std::array<std::optional<Rgba>, 128> colours_{};
};
