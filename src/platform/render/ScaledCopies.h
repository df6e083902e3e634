#pragma once
// ScaledCopies: what lets SDL's software renderer make the scaled copies it
// makes frame after frame (interface panels and buttons, sprites, a map's
// pieces) at a fraction of the cost, with the same pixels.
//
// That renderer stretches a blended copy pixel by pixel (about 6 ns a pixel),
// and an unblended one from a texture of another pixel format than its output
// at 2 ns; a 1:1 blended copy costs a fifth of the first, and an unblended
// stretch between textures of one format a quarter of the second. So:
// - an unblended, untinted copy is stretched from the texture's twin: the same
//   pixels in the output's format, made once for the whole texture, which works
//   wherever the copy lies and however the screen's edge cuts it;
// - any other copy that repeats (same texture upload, source rectangle, size on
//   screen, flip, blending) is drawn from its picture: the source part stretched
//   (and flipped) once by the same renderer with blending and tints off, then
//   copied 1:1 with the copy's own blend mode and tints. A flipped copy gets one
//   even unscaled: SDL makes such a picture for it every time. One kind is left
//   to the caller: a blended, untinted, unflipped copy of a texture with
//   translucent pixels, which SDL's 1:1 blend rounds differently from its
//   stretching one (pixel art has no such pixels; text labels do, and are drawn
//   1:1 anyway).
// A copy's first sighting is only noted; the next one within kKeepFrames frames
// makes its picture. Pictures and twins unused for that long are dropped, and
// together they hold at most budget() bytes. Unturned copies wholly on screen
// only; Graphics never asks for others.
//
// Both belong to the renderer of the RendererLife given to Draw and die with it
// (a new renderer starts afresh). Clear() drops them sooner: on a new scene,
// whose copies differ.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_FRect;

namespace ct {

class Texture;
struct RendererLife;

class ScaledCopies {
public:
    /// Frames a picture (or a noted first sighting) is kept without being used.
    static constexpr uint64_t kKeepFrames = 90;

    ScaledCopies() = default;
    ~ScaledCopies() { Clear(); }
    ScaledCopies(const ScaledCopies&) = delete;
    ScaledCopies& operator=(const ScaledCopies&) = delete;

    /// Draws `src` of `tex` (the GPU copy of `texture`) into `dst`, flipped by `flip`
    /// (SDL_RendererFlip), with `blendMode` and the tint `r, g, b, a` (0..255) from
    /// the texture's twin or the copy's picture, made now if needed. False when the caller must make the copy
    /// itself: not scaled, not wholly inside the `outW` x `outH` output, seen for
    /// the first time, over the budget, or of the kind whose pixels would differ.
    /// `targetFormat` is the output's pixel format, the twins' and the unblended
    /// pictures' own.
    bool Draw(const std::shared_ptr<RendererLife>& life, SDL_Texture* tex, const Texture& texture, const SDL_Rect& src,
              const SDL_FRect& dst, int flip, int blendMode, uint8_t r, uint8_t g, uint8_t b, uint8_t a, int outW,
              int outH, uint32_t targetFormat);
    /// One frame has ended: what was not used for kKeepFrames frames goes.
    void EndFrame();
    /// Drops every picture and note.
    void Clear();

    /// The most the pictures may hold together, bytes.
    void SetBudget(size_t bytes) { budget_ = bytes; }
    size_t budget() const { return budget_; }
    /// What the pictures and twins hold now, bytes, and how many of each there are.
    size_t bytes() const { return bytes_; }
    size_t pictures() const;
    size_t twins() const { return twins_.size(); }

private:
    struct Key {
        uint64_t upload = 0;
        int sx = 0, sy = 0, sw = 0, sh = 0;
        int dw = 0, dh = 0;
        int flip = 0;
        bool plain = false;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Picture {
        SDL_Texture* texture = nullptr;  // null while a copy is only noted
        size_t bytes = 0;
        uint64_t lastUsed = 0;
    };
    /// `src` of `tex` stretched (and flipped: SDL_RendererFlip) over a new `w` x `h`
    /// texture of `format` (the whole texture when `src` is null), or null when SDL
    /// cannot make it.
    SDL_Texture* Make(SDL_Renderer* renderer, SDL_Texture* tex, const SDL_Rect* src, int w, int h, int flip,
                      uint32_t format);
    /// Drops what was not used for kKeepFrames frames.
    template <class Map> void Sweep(Map& map);
    /// The copy of `src` of `texture` into `dst` from its twin (made now if need
    /// be); false without one.
    bool FromTwin(SDL_Renderer* renderer, SDL_Texture* tex, const Texture& texture, const SDL_Rect& src,
                  const SDL_FRect& dst, uint32_t targetFormat);

    std::shared_ptr<RendererLife> life_;
    std::unordered_map<Key, Picture, KeyHash> pictures_;
    std::unordered_map<uint64_t, Picture> twins_;  // by texture upload
    size_t bytes_ = 0;
    size_t budget_ = 0;
    uint64_t frame_ = 0;
};

} // namespace ct
