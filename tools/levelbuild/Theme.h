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
};

/// The theme called `name`, or null.
const Theme* FindTheme(const std::string& name);
/// Every theme's name, for messages.
std::string ThemeNames();

} // namespace levelbuild
