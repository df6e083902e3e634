#include "platform/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

namespace ct {

namespace {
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

std::shared_ptr<Texture> Texture::Solid(int width, int height, Color color) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    Color c = color.Clamped();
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
    if (!t) error = file + ": cannot convert the image (" + SDL_GetError() + ")";
    return t;
}

Texture::~Texture() {
    DropGpuCopy();
    if (surface_) SDL_FreeSurface(surface_);
}

void Texture::Replace(SDL_Surface* surface) {
    surface = ToRgba(surface);
    if (!surface) return;
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = surface;
    // A different size needs a new GPU texture; the same size is refreshed in place.
    if (surface->w != width_ || surface->h != height_) DropGpuCopy();
    width_ = surface->w;
    height_ = surface->h;
    dirty_ = true;
}

Color Texture::PixelAt(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + size_t(y) * size_t(surface_->pitch);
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
    if (!life || !life->renderer || !surface_) return nullptr;
    if (life_ != life || !life_->renderer) DropGpuCopy();
    if (!gpu_) {
        gpu_ = SDL_CreateTextureFromSurface(life->renderer, surface_);
        if (!gpu_) return nullptr;
        SDL_SetTextureBlendMode(gpu_, SDL_BLENDMODE_BLEND);
        life_ = life;
        dirty_ = false;
        ScanPixels();
    } else if (dirty_) {
        SDL_UpdateTexture(gpu_, nullptr, surface_->pixels, surface_->pitch);
        dirty_ = false;
        ScanPixels();
    }
    return gpu_;
}

void Texture::ScanPixels() {
    opaque_ = false;
    content_ = {0, 0, width_, height_};
    pieces_.clear();
    if (!surface_ || SDL_MUSTLOCK(surface_)) return;
    // RGBA32 is R, G, B, A in memory on every platform.
    auto alpha = [&](int x, int y) {
        return static_cast<const Uint8*>(surface_->pixels)[size_t(y) * size_t(surface_->pitch) + size_t(x) * 4 + 3];
    };
    int x0 = width_, x1 = 0, y0 = height_, y1 = 0;
    bool opaque = true;
    for (int y = 0; y < height_; ++y) {
        int first = -1, last = -1;
        for (int x = 0; x < width_; ++x) {
            Uint8 a = alpha(x, y);
            if (a != 255) opaque = false;
            if (a == 0) continue;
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
    if (x0 >= x1) {
        content_ = {0, 0, 0, 0};
        return;
    }
    content_ = {x0, y0, x1 - x0, y1 - y0};
    pieces_ = PixelPiece::Of(surface_, content_, 8);
}

} // namespace ct
