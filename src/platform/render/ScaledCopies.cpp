#include "platform/render/ScaledCopies.h"

#include <SDL.h>

#include "platform/render/Texture.h"

namespace ct {

size_t ScaledCopies::KeyHash::operator()(const Key& k) const {
    uint64_t h = k.upload * 0x9E3779B97F4A7C15ull;
    for (int v : {k.sx, k.sy, k.sw, k.sh, k.dw, k.dh, k.flip, int(k.plain)}) h = (h ^ uint64_t(uint32_t(v))) * 0x100000001B3ull;
    return size_t(h ^ (h >> 29));
}

bool ScaledCopies::Draw(const std::shared_ptr<RendererLife>& life, SDL_Texture* tex, const Texture& texture, const SDL_Rect& src,
                        const SDL_FRect& dst, int flip, int blendMode, uint8_t r, uint8_t g, uint8_t b, uint8_t a,
                        int outW, int outH, uint32_t targetFormat) {
    if (!life || !life->renderer || !tex || texture.upload() == 0) return false;
    if (life != life_) {
        Clear();
        life_ = life;
    }
    SDL_Renderer* renderer = life->renderer;
    // The rectangle SDL's software renderer fills for this copy: it truncates.
    const int x = int(dst.x), y = int(dst.y), w = int(dst.w), h = int(dst.h);
    // A flipped copy is stretched and flipped into a picture of SDL's own every
    // time, then copied 1:1: worth keeping even unscaled, and blended alike.
    const bool flipped = flip != 0;
    if (w <= 0 || h <= 0 || (!flipped && w == src.w && h == src.h)) return false;
    // Cut by the output's edge, SDL stretches through a picture of its own.
    if (x < 0 || y < 0 || x + w > outW || y + h > outH) return false;
    const bool plain = blendMode == SDL_BLENDMODE_NONE;
    const bool tinted = r != 255 || g != 255 || b != 255 || a != 255;
    if (!flipped && plain && !tinted) return FromTwin(renderer, tex, texture, src, dst, targetFormat);
    // Stretched, SDL blends every pixel as its tinted 1:1 copy does; untinted 1:1,
    // it rounds partly transparent pixels another way. Opaque and empty ones agree.
    if (!flipped && !plain && !tinted && texture.translucent()) return false;

    Key key{texture.upload(), src.x, src.y, src.w, src.h, w, h, flip, plain};
    auto it = pictures_.find(key);
    if (it == pictures_.end()) {
        pictures_.emplace(key, Picture{nullptr, 0, frame_});
        return false;
    }
    Picture& p = it->second;
    p.lastUsed = frame_;
    if (!p.texture) {
        size_t bytes = size_t(w) * size_t(h) * 4;
        if (bytes_ + bytes > budget_) return false;
        // Blended pictures keep their alpha; unblended ones are made in the output's
        // own format (alpha kept there too when it has one).
        p.texture = Make(renderer, tex, &src, w, h, flip, plain ? targetFormat : uint32_t(SDL_PIXELFORMAT_ARGB8888));
        if (!p.texture) {
            pictures_.erase(it);
            return false;
        }
        p.bytes = bytes;
        bytes_ += bytes;
    }
    SDL_SetTextureBlendMode(p.texture, SDL_BlendMode(blendMode));
    SDL_SetTextureColorMod(p.texture, r, g, b);
    SDL_SetTextureAlphaMod(p.texture, a);
    // Truncated to the same pixels as the stretched copy would have been.
    SDL_FRect at{dst.x, dst.y, float(w), float(h)};
    return SDL_RenderCopyF(renderer, p.texture, nullptr, &at) == 0;
}

bool ScaledCopies::FromTwin(SDL_Renderer* renderer, SDL_Texture* tex, const Texture& texture, const SDL_Rect& src,
                            const SDL_FRect& dst, uint32_t targetFormat) {
    Uint32 format = 0;
    // A texture already in the output's format is stretched that fast as it is.
    if (targetFormat == 0 || SDL_QueryTexture(tex, &format, nullptr, nullptr, nullptr) != 0 || format == targetFormat)
        return false;
    auto it = twins_.find(texture.upload());
    if (it == twins_.end()) {
        size_t bytes = size_t(texture.width()) * size_t(texture.height()) * 4;
        if (bytes_ + bytes > budget_) return false;
        // A 1:1 unblended copy converts every pixel exactly.
        SDL_Texture* twin = Make(renderer, tex, nullptr, texture.width(), texture.height(), 0, targetFormat);
        if (!twin) return false;
        SDL_SetTextureBlendMode(twin, SDL_BLENDMODE_NONE);
        it = twins_.emplace(texture.upload(), Picture{twin, bytes, frame_}).first;
        bytes_ += bytes;
    }
    it->second.lastUsed = frame_;
    // One pixel format on both sides: SDL's own fast stretch, which picks the
    // texels its converting one does.
    return SDL_RenderCopyF(renderer, it->second.texture, &src, &dst) == 0;
}

SDL_Texture* ScaledCopies::Make(SDL_Renderer* renderer, SDL_Texture* tex, const SDL_Rect* src, int w, int h,
                                int flip, uint32_t format) {
    SDL_Texture* picture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!picture) return nullptr;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureColorMod(tex, &r, &g, &b);
    SDL_GetTextureAlphaMod(tex, &a);
    SDL_GetTextureBlendMode(tex, &mode);
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    // The same stretch (and flip) as the copy's: the renderer's own, onto the whole picture.
    bool ok = SDL_SetRenderTarget(renderer, picture) == 0 &&
              (flip ? SDL_RenderCopyEx(renderer, tex, src, nullptr, 0, nullptr, SDL_RendererFlip(flip))
                    : SDL_RenderCopy(renderer, tex, src, nullptr)) == 0;
    ok = SDL_SetRenderTarget(renderer, previous) == 0 && ok;
    SDL_SetTextureColorMod(tex, r, g, b);
    SDL_SetTextureAlphaMod(tex, a);
    SDL_SetTextureBlendMode(tex, mode);
    if (!ok) {
        SDL_DestroyTexture(picture);
        return nullptr;
    }
    return picture;
}

void ScaledCopies::EndFrame() {
    ++frame_;
    // A sweep a second or so keeps the walk out of most frames.
    if (frame_ % 30 != 0) return;
    Sweep(pictures_);
    Sweep(twins_);
}

template <class Map> void ScaledCopies::Sweep(Map& map) {
    for (auto it = map.begin(); it != map.end();) {
        if (frame_ - it->second.lastUsed <= kKeepFrames) {
            ++it;
            continue;
        }
        if (it->second.texture && life_ && life_->renderer) SDL_DestroyTexture(it->second.texture);
        bytes_ -= it->second.bytes;
        it = map.erase(it);
    }
}

void ScaledCopies::Clear() {
    // A renderer that is gone took its textures with it.
    bool alive = life_ && life_->renderer;
    for (auto& [key, p] : pictures_)
        if (p.texture && alive) SDL_DestroyTexture(p.texture);
    for (auto& [key, p] : twins_)
        if (alive) SDL_DestroyTexture(p.texture);
    pictures_.clear();
    twins_.clear();
    bytes_ = 0;
}

size_t ScaledCopies::pictures() const {
    size_t n = 0;
    for (const auto& [key, p] : pictures_) n += p.texture != nullptr;
    return n;
}

} // namespace ct
