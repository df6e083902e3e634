/*
 * Loads PNG maps into RGBA surfaces that the object owns until its destructor frees them, then
 * paints them in the order they were added. Save measures the page in a first pass and draws in a
 * second, so both loops must step down by the same amounts.
 */
#include "MapSheet.h"

#include <SDL_image.h>

#include <algorithm>
#include <stdexcept>

#include "PixelFont.h"

namespace {

constexpr int kMargin = 12;
constexpr int kLabelScale = 3;

std::string LabelOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // "maps/Level_0.png" becomes "Level_0"; a name that is nothing but ".png" is too short for the
    // test and stays whole.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) name.resize(name.size() - 4);
    return name;
}

}

MapSheet::~MapSheet()
{
    for (Map& m : maps_) SDL_FreeSurface(m.image);
}

void MapSheet::Add(const std::string& png)
{
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) throw std::runtime_error(png + ": " + IMG_GetError());
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) throw std::runtime_error(png + ": " + SDL_GetError());
    maps_.push_back({LabelOf(png), rgba});
}

void MapSheet::Save(const std::string& png) const
{
    if (maps_.empty()) throw std::runtime_error("no maps to lay out");
    const int labelHeight = PixelFont::kGlyphHeight * kLabelScale;
    int width = 0, height = kMargin;
    for (const Map& m : maps_) {
        width = std::max(width, m.image->w);
        // A map 200 pixels high takes the label height + 6 + 200 + 12.
        height += labelHeight + kMargin / 2 + m.image->h + kMargin;
    }
    width += 2 * kMargin;
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!sheet) throw std::runtime_error(std::string("cannot make a sheet of that size: ") + SDL_GetError());
    SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, 30, 32, 40, 255));
    int y = kMargin;
    for (const Map& m : maps_) {
        PixelFont::Draw(sheet, m.label, kMargin, y, kLabelScale, SDL_Color{235, 235, 240, 255});
        y += labelHeight + kMargin / 2;
        // SDL_BlitSurface writes the clipped area back into `at`, so the next position is worked
        // out from the image, not from this rectangle.
        SDL_Rect at{kMargin, y, m.image->w, m.image->h};
        SDL_BlitSurface(m.image, nullptr, sheet, &at);
        y += m.image->h + kMargin;
    }
    // The result is kept so that the sheet is freed on failure too.
    const int rc = IMG_SavePNG(sheet, png.c_str());
    SDL_FreeSurface(sheet);
    if (rc != 0) throw std::runtime_error(png + ": " + IMG_GetError());
}
