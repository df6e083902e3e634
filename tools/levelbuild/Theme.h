#pragma once
// Theme: the art a level of one world uses unless its source names other art.
#include <string>
#include <vector>

namespace levelbuild {

struct Theme {
    std::string name;
    std::string tileset;
    std::string backdrop;
    std::string farHills;
    std::string nearHills;
    /// What `~` cells are filled with: its sheet and the frames of its top row and of the rows under it.
    std::string liquid = "sprites/world/water.json";
    int liquidSurface = 0;
    int liquidBody = 4;
};

/// The theme called `name`, or null.
const Theme* FindTheme(const std::string& name);
/// Every theme's name, for messages.
std::string ThemeNames();

} // namespace levelbuild
