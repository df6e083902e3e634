/*
 * Packs the frames of a sheet into one PNG and describes them in JSON. Write asks Plan for the
 * grid, paints each frame into its cell, saves the image and then writes the text built by Json.
 * Json and Write both number frames across all animations and derive the cell from that number and
 * the column count. The two must keep the same rule, or the rectangles in the JSON would point at
 * the wrong pixels.
 */
#include "SheetWriter.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

std::string Rect(int x, int y, int w, int h)
{
    std::ostringstream out;
    out << "{\"x\":" << x << ",\"y\":" << y << ",\"w\":" << w << ",\"h\":" << h << "}";
    return out.str();
}

} // namespace

SheetWriter::Layout SheetWriter::Plan(const ArtSheet& sheet)
{
    Layout l;
    int n = sheet.FrameCount();
    // Five frames give a root of 2.24, so 3 columns, and (5 + 2) / 3 = 2 rows with one cell
    // unused. The minimum of 1 matters for a sheet without frames, where the next line would
    // otherwise divide by zero.
    l.columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n)))));
    l.rows = std::max(1, (n + l.columns - 1) / l.columns);
    l.width = l.columns * sheet.frameWidth;
    l.height = l.rows * sheet.frameHeight;
    return l;
}

std::string SheetWriter::Json(const ArtSheet& sheet, const Layout& layout)
{
    // Names are checked by the parser (letters, digits, '_' and '-'), so nothing needs escaping.
    const int w = sheet.frameWidth, h = sheet.frameHeight;
    std::ostringstream out;
    out << "{\"frames\":[\n";
    int index = 0;
    for (const ArtAnimation& a : sheet.animations) {
        for (size_t i = 0; i < a.frames.size(); ++i, ++index) {
            int x = (index % layout.columns) * w, y = (index / layout.columns) * h;
            out << (index ? ",\n" : "") << " {\"filename\":\"" << a.name << " " << i << "\",\"frame\":"
                << Rect(x, y, w, h) << ",\"rotated\":false,\"trimmed\":false,\"spriteSourceSize\":"
                << Rect(0, 0, w, h) << ",\"sourceSize\":{\"w\":" << w << ",\"h\":" << h
                << "},\"duration\":" << a.frames[i].durationMs << "}";
        }
    }
    out << "\n],\n\"meta\":{\"app\":\"artsheet\",\"version\":\"1\",\"image\":\"" << sheet.name
        << ".png\",\"format\":\"RGBA8888\",\"size\":{\"w\":" << layout.width << ",\"h\":" << layout.height
        << "},\"scale\":\"1\",\n\"frameTags\":[\n";
    // Tags use the same running numbers as the frames, with `to` inclusive: animations of 2 and 3
    // frames get 0 to 1 and 2 to 4.
    int from = 0;
    for (size_t t = 0; t < sheet.animations.size(); ++t) {
        const ArtAnimation& a = sheet.animations[t];
        int to = from + static_cast<int>(a.frames.size()) - 1;
        out << (t ? ",\n" : "") << " {\"name\":\"" << a.name << "\",\"from\":" << from << ",\"to\":" << to
            << ",\"direction\":\"" << a.direction << "\"}";
        from = to + 1;
    }
    // "meta" is still open here, so the pivot, scale and slices become its members; the braces at
    // the end close it and then the whole object.
    out << "\n],\n\"pivot\":{\"x\":" << sheet.pivotX << ",\"y\":" << sheet.pivotY << "},\"pixelsPerUnit\":"
        << sheet.pixelsPerUnit;
    if (sheet.nine) {
        // The centre is what the borders leave: in a 16x16 frame with borders of 2 it is 12x12 at
        // (2, 2).
        const NineSlice& n = *sheet.nine;
        out << ",\n\"slices\":[{\"name\":\"nine\",\"color\":\"#0000ffff\",\"keys\":[{\"frame\":0,\"bounds\":"
            << Rect(0, 0, w, h) << ",\"center\":"
            << Rect(n.left, n.top, w - n.left - n.right, h - n.top - n.bottom) << "}]}]";
    }
    out << "}\n}\n";
    return out.str();
}

void SheetWriter::Write(const ArtSheet& sheet, const fs::path& dir)
{
    Layout layout = Plan(sheet);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, layout.width, layout.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        throw std::runtime_error(std::string("cannot make the image: ") + SDL_GetError());
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    // Cells after the last frame are not painted below, so clearing the surface is what makes them
    // transparent.
    SDL_memset(pixels, 0, static_cast<size_t>(surface->pitch) * surface->h);
    int index = 0;
    for (const ArtAnimation& a : sheet.animations) {
        for (const ArtFrame& f : a.frames) {
            int ox = (index % layout.columns) * sheet.frameWidth;
            int oy = (index / layout.columns) * sheet.frameHeight;
            for (int y = 0; y < f.pixels.Height(); ++y) {
                for (int x = 0; x < f.pixels.Width(); ++x) {
                    Rgba c = sheet.palette.Colour(f.pixels.At(x, y));
                    // Rows are stepped by pitch, in bytes, because a surface row may be longer
                    // than width * 4.
                    uint8_t* p = pixels + static_cast<size_t>(oy + y) * surface->pitch + (ox + x) * 4;
                    p[0] = c.r;
                    p[1] = c.g;
                    p[2] = c.b;
                    p[3] = c.a;
                }
            }
            ++index;
        }
    }

    fs::create_directories(dir);
    fs::path png = dir / (sheet.name + ".png");
    fs::path json = dir / (sheet.name + ".json");
    // The result is kept so that the surface is freed whether or not saving worked.
    int saved = IMG_SavePNG(surface, png.string().c_str());
    SDL_FreeSurface(surface);
    if (saved != 0)
        throw std::runtime_error("cannot write " + png.string() + ": " + SDL_GetError());

    // Written beside, then renamed, so that a reader never sees half a description.
    fs::path partial = json;
    partial += ".partial";
    {
        // The stream lives in its own block so that the file is closed before it is renamed.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << Json(sheet, layout);
        if (!out)
            throw std::runtime_error("cannot write " + json.string());
    }
    fs::rename(partial, json);
}
