/*
 * Keeps the art of the themes in one static table, so the pointers FindTheme returns stay valid
 * for the whole run; a lookup needs the exact name, and a miss gives null.
 */
#include "Theme.h"

namespace levelbuild {

namespace {

const std::vector<Theme>& Themes()
{
    // Meadow and sky stop after the near hills, so they keep Theme's water defaults.
    static const std::vector<Theme> themes = {
        {"meadow", "sprites/world/meadow/tileset.json", "sprites/world/bg_meadow.json#sky",
         "sprites/world/parallax_meadow.json#far", "sprites/world/parallax_meadow.json#near"},
        {"caves", "sprites/world/caves/tileset.json", "sprites/world/bg_caves.json#rock",
         "sprites/world/parallax_caves.json#far", "sprites/world/parallax_caves.json#near",
         "sprites/world/lava.json", 0, 9},
        {"sky", "sprites/world/sky/tileset.json", "sprites/world/bg_sky.json#sky",
         "sprites/world/parallax_sky.json#far", "sprites/world/parallax_sky.json#near"},
    };
    return themes;
}

} // namespace

const Theme* FindTheme(const std::string& name)
{
    for (const Theme& t : Themes())
        if (t.name == name) return &t;
    return nullptr;
}

std::string ThemeNames()
{
    std::string names;
    for (const Theme& t : Themes()) names += (names.empty() ? "" : ", ") + t.name;
    return names;
}

} // namespace levelbuild
