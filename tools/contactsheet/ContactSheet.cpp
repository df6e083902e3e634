/*
 * Collects sprite sheets with Add and paints them all into one PNG with Save. Add turns each JSON
 * file into a Sheet holding an RGBA32 image and, per tag, the frame rectangles and durations; that
 * image stays with the object until its destructor. Save first measures the page and then draws
 * it, and both passes must advance by the same amounts. Pixels are written directly as four bytes,
 * so each surface passed to the helpers has to be RGBA32.
 */
#include "ContactSheet.h"

#include "PixelFont.h"

#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

constexpr int kMargin = 12;
constexpr int kGap = 6;
// At text scale 2 a letter advances 8 pixels, so 19 characters, (19 * 4 - 1) * 2 = 150, fill this
// column. Longer labels are not cut; the frames drawn after them cover the overlap.
constexpr int kLabelWidth = 150;
constexpr int kTextScale = 2;
constexpr SDL_Color kPage{38, 36, 52, 255};
constexpr SDL_Color kTitle{255, 217, 74, 255};
constexpr SDL_Color kText{230, 228, 238, 255};
constexpr SDL_Color kDim{150, 146, 170, 255};
constexpr SDL_Color kCheckA{150, 160, 175, 255};
constexpr SDL_Color kCheckB{170, 180, 195, 255};
constexpr SDL_Color kPivot{255, 40, 90, 255};

// Does no bounds check, so callers clip first. Pitch is in bytes and may exceed width * 4.
Uint8* Pixel(SDL_Surface* s, int x, int y)
{
    return static_cast<Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch + x * 4;
}

// Clips the rectangle to the surface and overwrites without blending, so marks that run past the
// edge are simply cut.
void Fill(SDL_Surface* s, int x0, int y0, int w, int h, SDL_Color c)
{
    for (int y = std::max(0, y0); y < std::min(s->h, y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(s->w, x0 + w); ++x) {
            Uint8* p = Pixel(s, x, y);
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
}

} // namespace

// Copies of a Sheet share the image pointer, so stored images are freed here and nowhere else.
ContactSheet::~ContactSheet()
{
    for (Sheet& s : sheets_)
        SDL_FreeSurface(s.image);
}

// The sheet is stored only as the last step, so a file that fails to load leaves the earlier ones
// as they were.
void ContactSheet::Add(const fs::path& jsonPath)
{
    std::ifstream in(jsonPath);
    if (!in)
        throw std::runtime_error(jsonPath.string() + ": cannot read");
    nlohmann::json j;
    try {
        in >> j;
    } catch (const std::exception& e) {
        throw std::runtime_error(jsonPath.string() + ": " + e.what());
    }
    Sheet s;
    // "art/hero/walk.json" gets the title "hero/walk".
    s.title = jsonPath.parent_path().filename().string() + "/" + jsonPath.stem().string();
    try {
        const auto& meta = j.at("meta");
        fs::path imagePath = jsonPath.parent_path() / meta.at("image").get<std::string>();
        SDL_Surface* loaded = IMG_Load(imagePath.string().c_str());
        if (!loaded)
            throw std::runtime_error(imagePath.string() + ": " + IMG_GetError());
        s.image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        if (!s.image)
            throw std::runtime_error(imagePath.string() + ": " + SDL_GetError());
        const auto& frames = j.at("frames");
        // Must come before frames[0], as that access on a const array is not checked.
        if (frames.empty())
            throw std::runtime_error("no frames");
        // The first frame's size stands for the whole sheet in the title, the row height and the
        // step between frames.
        s.frameW = frames[0].at("frame").at("w").get<int>();
        s.frameH = frames[0].at("frame").at("h").get<int>();
        if (meta.contains("pivot")) {
            s.pivotX = meta["pivot"].at("x").get<int>();
            s.pivotY = meta["pivot"].at("y").get<int>();
        }
        for (const auto& t : meta.at("frameTags")) {
            Tag tag;
            tag.name = t.at("name").get<std::string>();
            tag.direction = t.value("direction", "forward");
            // The range includes `to`. A tag that reaches past the last frame makes at() throw,
            // and the whole sheet is rejected.
            for (int i = t.at("from").get<int>(); i <= t.at("to").get<int>(); ++i) {
                const auto& f = frames.at(i);
                const auto& r = f.at("frame");
                tag.frames.push_back({r.at("x").get<int>(), r.at("y").get<int>(), r.at("w").get<int>(),
                                      r.at("h").get<int>()});
                tag.durations.push_back(f.value("duration", 100));
            }
            s.tags.push_back(tag);
        }
    } catch (const nlohmann::json::exception& e) {
        // The image is still null when the failure came before loading; SDL_FreeSurface ignores
        // null.
        SDL_FreeSurface(s.image);
        throw std::runtime_error(jsonPath.string() + ": " + e.what());
    } catch (...) {
        SDL_FreeSurface(s.image);
        throw;
    }
    sheets_.push_back(s);
}

int ContactSheet::TagRowHeight(const Sheet& s) const
{
    // Three text lines of 10 pixels with two gaps of 4 need 38, which a 10 pixel high frame also
    // gives (30 + 8). Taller frames decide the height: 16 gives 56.
    return std::max(s.frameH * kScale + 8, PixelFont::kGlyphHeight * kTextScale * 3 + 8);
}

void ContactSheet::DrawFrame(SDL_Surface* out, const Sheet& s, const SDL_Rect& frame, int x0, int y0) const
{
    const int cell = 4 * kScale; // checker squares of 4 art pixels
    for (int y = 0; y < frame.h * kScale; ++y) {
        for (int x = 0; x < frame.w * kScale; ++x) {
            int dx = x0 + x, dy = y0 + y;
            if (dx < 0 || dy < 0 || dx >= out->w || dy >= out->h)
                continue;
            SDL_Color bg = ((x / cell + y / cell) % 2) ? kCheckA : kCheckB;
            // Each output pixel is mapped back to its art pixel, so x = 0, 1 and 2 all read column
            // 0 of the frame.
            int sx = frame.x + x / kScale, sy = frame.y + y / kScale;
            Uint8 r = bg.r, g = bg.g, b = bg.b;
            if (sx >= 0 && sy >= 0 && sx < s.image->w && sy < s.image->h) {
                const Uint8* p = Pixel(s.image, sx, sy);
                // Blends over the checker in int arithmetic: red 255 at alpha 128 over 150 gives
                // (32640 + 19050) / 255 = 202.
                r = static_cast<Uint8>((p[0] * p[3] + r * (255 - p[3])) / 255);
                g = static_cast<Uint8>((p[1] * p[3] + g * (255 - p[3])) / 255);
                b = static_cast<Uint8>((p[2] * p[3] + b * (255 - p[3])) / 255);
            }
            Uint8* d = Pixel(out, dx, dy);
            d[0] = r, d[1] = g, d[2] = b, d[3] = 255;
        }
    }
    // Pivot: a short tick either side of it, just outside the frame when it sits on an edge.
    int px = x0 + s.pivotX * kScale, py = y0 + s.pivotY * kScale;
    // With a 16x16 frame and pivot (8, 16), py is y0 + 48, the first row below the frame, and the
    // bar fills the two rows after it.
    Fill(out, px - 4, py + 1, 9, 2, kPivot);
    Fill(out, px - 1, py - 2, 2, 6, kPivot);
}

void ContactSheet::Save(const fs::path& png) const
{
    const int lineH = PixelFont::kGlyphHeight * kTextScale;
    // The page is at least 400 wide. Four 16 pixel frames need 12 + 150 + 4 * 54 + 12 = 390 and
    // fit; five need 444 and widen it.
    int width = 400, height = kMargin;
    for (const Sheet& s : sheets_) {
        height += lineH + kGap;
        for (const Tag& t : s.tags) {
            int w = kMargin + kLabelWidth + static_cast<int>(t.frames.size()) * (s.frameW * kScale + kGap) + kMargin;
            width = std::max(width, w);
            height += TagRowHeight(s);
        }
        height += kGap * 2;
    }
    height += kMargin;

    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out)
        throw std::runtime_error(std::string("cannot make the image: ") + SDL_GetError());
    Fill(out, 0, 0, width, height, kPage);

    int y = kMargin;
    for (const Sheet& s : sheets_) {
        std::string title = s.title + "  " + std::to_string(s.frameW) + "x" + std::to_string(s.frameH) +
                            "  pivot " + std::to_string(s.pivotX) + "," + std::to_string(s.pivotY);
        PixelFont::Draw(out, title, kMargin, y, kTextScale, kTitle);
        y += lineH + kGap;
        for (const Tag& t : s.tags) {
            int total = 0;
            bool even = true;
            for (int d : t.durations) {
                total += d;
                even = even && d == t.durations.front();
            }
            PixelFont::Draw(out, t.name, kMargin, y, kTextScale, kText);
            // Equal durations print the time of one frame, such as "4F 100MS"; mixed ones print
            // the sum, so 70 and 90 give "2F 160MS ALL".
            std::string info = std::to_string(t.frames.size()) + "F " +
                               (even ? std::to_string(t.durations.front()) + "MS" : std::to_string(total) + "MS ALL");
            PixelFont::Draw(out, info, kMargin, y + lineH + 4, kTextScale, kDim);
            if (t.direction != "forward")
                PixelFont::Draw(out, t.direction, kMargin, y + 2 * (lineH + 4), kTextScale, kDim);
            int x = kMargin + kLabelWidth;
            for (const SDL_Rect& f : t.frames) {
                DrawFrame(out, s, f, x, y);
                x += s.frameW * kScale + kGap;
            }
            y += TagRowHeight(s);
        }
        y += kGap * 2;
    }

    int saved = IMG_SavePNG(out, png.string().c_str());
    // Freed before the result is tested, so the surface is released on the throwing path too.
    SDL_FreeSurface(out);
    if (saved != 0)
        throw std::runtime_error("cannot write " + png.string() + ": " + SDL_GetError());
}
