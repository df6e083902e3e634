#pragma once
// ScaledCopies: pictures of the scaled copies SDL's software renderer makes
// frame after frame (interface panels and buttons, sprites, a map's pieces),
// each stretched once and then copied 1:1.
//
// That renderer stretches and blends a scaled copy pixel by pixel (about 6 ns a
// pixel); a 1:1 blended copy of a picture already at its size costs a fifth of
// that, an unblended one a tenth. A picture is the source part stretched by the
// same renderer with blending and tints off, and it is copied with the copy's
// own blend mode and tints: the same pixels as the stretched copy. One kind is
// left to the caller: a blended, untinted copy of a texture with translucent
// pixels, which SDL's 1:1 blend rounds differently from its stretching one
// (pixel art has no such pixels; text labels do, and are drawn 1:1 anyway).
//
// Only copies that repeat get a picture: the first sighting of a copy (texture
// upload, source rectangle, size on screen, blended or not) is noted, the next
// one within kKeepFrames frames makes the picture. Pictures unused for that long
// are dropped, and together they hold at most budget() bytes. Unrotated,
// unflipped copies wholly on screen only; Graphics never asks for others.
//
// The pictures belong to the renderer of the RendererLife given to Draw; they
// die with it (a new renderer starts afresh). Clear() drops them sooner: on a
// new scene, whose copies differ.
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

    /// Draws `src` of `tex` (the GPU copy of `texture`) into `dst` with `blendMode`
    /// and the tint `r, g, b, a` (0..255) from a picture, made now if the copy
    /// repeats. False when the caller must make the copy itself: not scaled, not
    /// wholly inside the `outW` x `outH` output, seen for the first time, over the
    /// budget, or of the kind whose pixels would differ. `targetFormat` is the
    /// output's pixel format: unblended pictures are made in it, so that their
    /// copies are plain memory copies.
    bool Draw(const std::shared_ptr<RendererLife>& life, SDL_Texture* tex, const Texture& texture, const SDL_Rect& src,
              const SDL_FRect& dst, int blendMode, uint8_t r, uint8_t g, uint8_t b, uint8_t a, int outW, int outH,
              uint32_t targetFormat);
    /// One frame has ended: what was not used for kKeepFrames frames goes.
    void EndFrame();
    /// Drops every picture and note.
    void Clear();

    /// The most the pictures may hold together, bytes.
    void SetBudget(size_t bytes) { budget_ = bytes; }
    size_t budget() const { return budget_; }
    /// What the pictures hold now, bytes, and how many there are.
    size_t bytes() const { return bytes_; }
    size_t pictures() const;

private:
    struct Key {
        uint64_t upload = 0;
        int sx = 0, sy = 0, sw = 0, sh = 0;
        int dw = 0, dh = 0;
        bool plain = false;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Picture {
        SDL_Texture* texture = nullptr;  // null while only noted
        size_t bytes = 0;
        uint64_t lastUsed = 0;
    };
    /// The stretched picture of `src`, or null when SDL cannot make it.
    SDL_Texture* Make(SDL_Renderer* renderer, SDL_Texture* tex, const SDL_Rect& src, int w, int h, uint32_t format);

    std::shared_ptr<RendererLife> life_;
    std::unordered_map<Key, Picture, KeyHash> pictures_;
    size_t bytes_ = 0;
    size_t budget_ = 0;
    uint64_t frame_ = 0;
};

} // namespace ct
