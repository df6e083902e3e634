#pragma once
// MapSheet: level maps stacked one under another, each under its name, on a dark
// page as wide as the widest map, so a world can be read from top to bottom.
#include <SDL.h>

#include <string>
#include <vector>

class MapSheet {
public:
    MapSheet() = default;
    ~MapSheet();
    MapSheet(const MapSheet&) = delete;
    MapSheet& operator=(const MapSheet&) = delete;

    // Reads one map; its label is the file's name without the folder and ".png".
    // Throws std::runtime_error when the file cannot be read.
    void Add(const std::string& png);
    // Lays the maps out and writes the sheet; throws std::runtime_error on failure.
    void Save(const std::string& png) const;

private:
    struct Map {
        std::string label;
        SDL_Surface* image = nullptr;
    };
    std::vector<Map> maps_;
};
