/*
 * Makes, keeps and uploads the pixels of an image. The factories either take a finished surface or
 * store a function that produces one later, and Restore runs that function when the pixels are
 * wanted. Bind turns the CPU surface into a GPU texture, scans it for opacity and bounds, then
 * frees the surface if the source can make it again. The surface, source and dirty flag are shared
 * state: edits through Replace or MarkDirty drop the source, because it would bring back the old
 * picture.
 */
#include "platform/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "platform/core/Log.h"

namespace ct {

namespace {
// Consumes its argument: after a conversion the input is freed, even when the conversion failed
// and null comes back. Callers must go on with the returned pointer only.
SDL_Surface* ToRgba(SDL_Surface* s) {
    if (!s || s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return c;
}
} // namespace

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface) {
    surface = ToRgba(surface);
    if (!surface) return nullptr;
    std::shared_ptr<Texture> t(new Texture());
    t->surface_ = surface;
    t->width_ = surface->w;
    t->height_ = surface->h;
    return t;
}

// The size is fixed here, before any pixels exist, so width() and height() answer at once. Restore
// later rejects a surface of another size.
std::shared_ptr<Texture> Texture::Deferred(int width, int height, PixelSource source) {
    if (width <= 0 || height <= 0 || !source) return nullptr;
    std::shared_ptr<Texture> t(new Texture());
    t->width_ = width;
    t->height_ = height;
    t->source_ = std::move(source);
    return t;
}

std::shared_ptr<Texture> Texture::Repeated(const std::shared_ptr<Texture>& from, int x, int y, int w, int h,
                                           int cols, int rows) {
    if (!from || w <= 0 || h <= 0 || cols <= 0 || rows <= 0) return nullptr;
    // The lambda lives as long as the new texture, so a strong pointer here would keep the source
    // image in memory just as long.
    std::weak_ptr<Texture> weak = from;
    return Deferred(w * cols, h * rows, [weak, x, y, w, h, cols, rows]() -> SDL_Surface* {
        auto source = weak.lock();
        SDL_Surface* in = source ? source->surface() : nullptr;
        if (!in) return nullptr;
        SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w * cols, h * rows, 32, SDL_PIXELFORMAT_RGBA32);
        if (!out) return nullptr;
        // Copied as they are, alpha included: blending happens when drawn.
        SDL_BlendMode mode;
        // The blend mode belongs to the source surface, which others use too, so it is put back
        // after the copies.
        SDL_GetSurfaceBlendMode(in, &mode);
        SDL_SetSurfaceBlendMode(in, SDL_BLENDMODE_NONE);
        SDL_Rect s{x, y, w, h};
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                // With w = 32, the copy at c = 2 starts at x = 64.
                SDL_Rect d{c * w, r * h, w, h};
                SDL_BlitSurface(in, &s, out, &d);
            }
        }
        SDL_SetSurfaceBlendMode(in, mode);
        return out;
    });
}

std::shared_ptr<Texture> Texture::Scaled(const std::shared_ptr<Texture>& from, int x, int y, int w, int h,
                                         int factor) {
    if (!from || w <= 0 || h <= 0 || factor <= 0) return nullptr;
    std::weak_ptr<Texture> weak = from;
    return Deferred(w * factor, h * factor, [weak, x, y, w, h, factor]() -> SDL_Surface* {
        auto source = weak.lock();
        SDL_Surface* in = source ? source->surface() : nullptr;
        // The loop below reads memory directly and has no clipping like a blit's, so the rectangle
        // must lie wholly inside the source and pixels must be four bytes.
        if (!in || in->format->format != SDL_PIXELFORMAT_RGBA32 || x < 0 || y < 0 || x + w > in->w || y + h > in->h)
            return nullptr;
        SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w * factor, h * factor, 32, SDL_PIXELFORMAT_RGBA32);
        if (!out) return nullptr;
        for (int row = 0; row < out->h; ++row) {
            // The pitch is in bytes, hence the division by 4 to step in whole pixels. With factor
            // 3, output rows 0 to 2 read source row y and rows 3 to 5 read y + 1; columns work the
            // same way.
            const auto* src = static_cast<const Uint32*>(in->pixels) + size_t(y + row / factor) * (in->pitch / 4) + x;
            auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + size_t(row) * size_t(out->pitch));
            for (int col = 0; col < out->w; ++col) dst[col] = src[col / factor];
        }
        return out;
    });
}

std::shared_ptr<Texture> Texture::Solid(int width, int height, Color color) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    Color c = color.Clamped();
    // Adding 0.5 before the cast rounds to nearest: 0.5 becomes 128, and 1 becomes 255.5, cut to
    // 255.
    SDL_FillRect(s, nullptr,
                 SDL_MapRGBA(s->format, Uint8(c.r * 255 + 0.5f), Uint8(c.g * 255 + 0.5f), Uint8(c.b * 255 + 0.5f),
                             Uint8(c.a * 255 + 0.5f)));
    return FromSurface(s);
}

std::shared_ptr<Texture> Texture::LoadFile(const std::string& file, std::string& error) {
    SDL_Surface* s = IMG_Load(file.c_str());
    if (!s) {
        error = file + ": cannot read the image (" + SDL_GetError() + ")";
        return nullptr;
    }
    auto t = FromSurface(s);
    // The source may return the file's own format, since Restore converts it.
    if (!t) error = file + ": cannot convert the image (" + SDL_GetError() + ")";
    else t->source_ = [file] { return IMG_Load(file.c_str()); };
    return t;
}

Texture::~Texture() {
    DropGpuCopy();
    if (surface_) SDL_FreeSurface(surface_);
}

SDL_Surface* Texture::surface() const {
    // Only a read after the CPU copy was let go counts. The first making of a deferred texture
    // does not, so Bind may still free those pixels.
    if (!surface_ && source_ && letGo_) readByCpu_ = true;
    return Restore();
}

// Unlike surface(), this leaves readByCpu_ alone, so Bind can fetch pixels for an upload without
// causing them to be kept.
SDL_Surface* Texture::Restore() const {
    if (surface_ || !source_) return surface_;
    SDL_Surface* s = ToRgba(source_());
    std::string why = s ? "" : std::string(" (") + SDL_GetError() + ")";
    if (s && (s->w != width_ || s->h != height_)) {
        // The file changed under a running game: every sprite rectangle was cut
        // for the old size, so the new picture is not used.
        why = ": it came back as " + std::to_string(s->w) + " x " + std::to_string(s->h) + " pixels";
        SDL_FreeSurface(s);
        s = nullptr;
    }
    if (!s) {
        // Said once: the texture stays empty rather than retrying every frame.
        Log::Error("the image" + (path().empty() ? std::string() : " \"" + path() + "\"") + " of " +
                   std::to_string(width_) + " x " + std::to_string(height_) + " pixels cannot be read again" + why);
        source_ = nullptr;
    }
    surface_ = s;
    return surface_;
}

void Texture::MarkDirty() {
    dirty_ = true;
    source_ = nullptr;
}

void Texture::SetPixelSource(PixelSource source) {
    source_ = std::move(source);
}

// A null surface or a failed conversion leaves the present image as it was.
void Texture::Replace(SDL_Surface* surface) {
    surface = ToRgba(surface);
    if (!surface) return;
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = surface;
    source_ = nullptr;
    // A different size needs a new GPU texture; the same size is refreshed in place.
    if (surface->w != width_ || surface->h != height_) DropGpuCopy();
    width_ = surface->w;
    height_ = surface->h;
    dirty_ = true;
}

Color Texture::PixelAt(int x, int y) const {
    // Tested against the stored size, so a point outside never causes the pixels to be made.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    SDL_Surface* s = surface();
    if (!s) return Color::Clear();
    const auto* row = static_cast<const Uint8*>(s->pixels) + size_t(y) * size_t(s->pitch);
    const Uint8* p = row + size_t(x) * 4;  // RGBA32 is r, g, b, a in memory order
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

void Texture::DropGpuCopy() {
    // Only free the copy while the renderer that made it still lives; a dead
    // renderer took its textures with it.
    if (gpu_ && life_ && life_->renderer) SDL_DestroyTexture(gpu_);
    gpu_ = nullptr;
    life_.reset();
}

SDL_Texture* Texture::Bind(const std::shared_ptr<RendererLife>& life) {
    if (!life || !life->renderer) return nullptr;
    // A copy made for another renderer cannot be drawn by this one, so it goes first and the
    // branch below makes a new one.
    if (life_ != life || !life_->renderer) DropGpuCopy();
    if (!gpu_) {
        if (!Restore()) return nullptr;
        gpu_ = SDL_CreateTextureFromSurface(life->renderer, surface_);
        if (!gpu_) return nullptr;
        SDL_SetTextureBlendMode(gpu_, SDL_BLENDMODE_BLEND);
        life_ = life;
        dirty_ = false;
        // Incremented before use, so the first upload is number 1 and 0 still means none.
        upload_ = ++life->uploads;
        // Must run before the surface is freed below, as it reads the CPU pixels.
        ScanPixels();
    } else if (dirty_ && surface_) {
        SDL_UpdateTexture(gpu_, nullptr, surface_->pixels, surface_->pitch);
        dirty_ = false;
        upload_ = ++life->uploads;
        ScanPixels();
    }
    // The GPU copy holds the pixels now; the source makes them again if wanted.
    if (surface_ && source_ && !dirty_ && !readByCpu_) {
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
        // Lets surface() recognise a later CPU read as a repeat, after which the condition above
        // keeps the pixels.
        letGo_ = true;
    }
    return gpu_;
}

void Texture::ScanPixels() {
    // These cautious values stand if the pixels cannot be read directly: the whole image counts,
    // and it is not taken for opaque.
    opaque_ = false;
    translucent_ = true;
    content_ = {0, 0, width_, height_};
    pieces_.clear();
    if (!surface_ || SDL_MUSTLOCK(surface_)) return;
    // RGBA32 is R, G, B, A in memory on every platform.
    auto alpha = [&](int x, int y) {
        return static_cast<const Uint8*>(surface_->pixels)[size_t(y) * size_t(surface_->pitch) + size_t(x) * 4 + 3];
    };
    // Starts as an inside-out box, so an image with no visible pixel still has x0 >= x1 at the
    // end. The right and bottom edges are exclusive: visible columns 2 to 5 give x0 = 2, x1 = 6
    // and a width of 4.
    int x0 = width_, x1 = 0, y0 = height_, y1 = 0;
    bool opaque = true, translucent = false;
    for (int y = 0; y < height_; ++y) {
        int first = -1, last = -1;
        for (int x = 0; x < width_; ++x) {
            Uint8 a = alpha(x, y);
            if (a != 255) opaque = false;
            // A fully transparent pixel rules out opaque but does not make the image translucent,
            // so both flags can be false.
            if (a == 0) continue;
            if (a != 255) translucent = true;
            if (first < 0) first = x;
            last = x;
        }
        if (first < 0) continue;
        x0 = std::min(x0, first);
        x1 = std::max(x1, last + 1);
        y0 = std::min(y0, y);
        y1 = y + 1;
    }
    opaque_ = opaque;
    translucent_ = translucent;
    if (x0 >= x1) {
        content_ = {0, 0, 0, 0};
        return;
    }
    content_ = {x0, y0, x1 - x0, y1 - y0};
    pieces_ = PixelPiece::Of(surface_, content_, 8);
}

} // namespace ct
