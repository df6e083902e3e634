#pragma once
// Lays out sprite sheets for review: one block per sheet (its name, frame size and pivot), one
// row per tag (name, frame count, durations) with the tag's frames at 3x on a checkerboard,
// the pivot marked by a small cross under each frame.
#include <SDL.h>

#include <filesystem>
#include <string>
#include <vector>

class ContactSheet {
public:
    static constexpr int kScale = 3;

    ~ContactSheet();
    // Reads <sheet>.json and the image it names; throws std::runtime_error naming the file.
    void Add(const std::filesystem::path& json);
    // Renders everything added so far; throws std::runtime_error on failure.
    void Save(const std::filesystem::path& png) const;

private:
    struct Tag {
        std::string name;
        std::string direction;
        std::vector<SDL_Rect> frames;
        std::vector<int> durations;
    };
    struct Sheet {
        std::string title;
        SDL_Surface* image = nullptr; // RGBA32, owned
        int frameW = 0, frameH = 0;
        int pivotX = 0, pivotY = 0;
        std::vector<Tag> tags;
    };

    int TagRowHeight(const Sheet& s) const;
    void DrawFrame(SDL_Surface* out, const Sheet& s, const SDL_Rect& frame, int x, int y) const;

    std::vector<Sheet> sheets_;
};
