#pragma once
// Texture: an image the renderer can draw, loaded from a PNG or made in code.
//
// Its pixels are an SDL_Surface (RGBA32), so images work in runs without a
// renderer (tests, tools) and can be probed. The GPU copy (SDL_Texture) is made
// on first draw by Graphics and belongs to the renderer that made it: when that
// renderer goes away the copy is dropped, never freed twice.
//
// One copy in memory: a texture that can make its pixels again (a file, or a
// recipe given to SetPixelSource) lets its CPU copy go once the GPU copy holds
// them. surface() and PixelAt() then make the pixels again on demand, and the
// texture keeps them from then on: what the CPU reads once (a tileset baked into
// chunks, a backdrop cut into repeats) it is likely to read again, and is read
// again from its file at most once. A texture made from a bare surface keeps it.
//
// Paths: "sprites/ui/panel.png" loads through the AssetDatabase (see
// RenderAssets.h). Images are drawn with nearest-neighbour sampling (pixel art).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Math.h"
#include "platform/render/PixelPiece.h"

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace ct {

/// Shared between a Graphics and the textures it made; cleared when the
/// renderer is destroyed so that textures know their GPU copy died with it.
struct RendererLife {
    SDL_Renderer* renderer = nullptr;
    /// Counts the pixel uploads made for this renderer: each upload's own number.
    uint64_t uploads = 0;
};

class Texture : public Asset {
public:
    /// Makes the texture's pixels again, as a new surface the texture then owns
    /// (any format; null on failure). It must give the same size and pixels each time.
    using PixelSource = std::function<SDL_Surface*()>;

    /// Takes ownership of `surface` (converted to RGBA32 if it is another format).
    /// Null when `surface` is null.
    static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface);
    /// `cols` x `rows` copies of the `w` x `h` rectangle at (x, y) of `from`, side by
    /// side (tiled backdrops), made when first wanted. It holds `from` weakly: once
    /// `from` is gone its pixels cannot be made again.
    static std::shared_ptr<Texture> Repeated(const std::shared_ptr<Texture>& from, int x, int y, int w, int h,
                                             int cols, int rows);
    /// The `w` x `h` rectangle at (x, y) of `from` scaled a whole `factor` times by
    /// nearest sampling (each pixel becomes factor x factor, as a stretch makes
    /// them), made when first wanted; `from` is held weakly, as by Repeated.
    static std::shared_ptr<Texture> Scaled(const std::shared_ptr<Texture>& from, int x, int y, int w, int h,
                                           int factor);
    /// A `width` x `height` image filled with one colour (tests, placeholders).
    static std::shared_ptr<Texture> Solid(int width, int height, Color color);
    /// Reads a PNG (or BMP) file; null with `error` naming `file` on failure. The
    /// file is the texture's pixel source: it is read again if the pixels are
    /// wanted after the CPU copy was let go.
    static std::shared_ptr<Texture> LoadFile(const std::string& file, std::string& error);
    /// A `width` x `height` texture whose pixels `source` makes when they are
    /// first wanted (first draw or surface()); nothing is made before.
    static std::shared_ptr<Texture> Deferred(int width, int height, PixelSource source);

    ~Texture() override;

    int width() const { return width_; }
    int height() const { return height_; }
    /// The pixels (RGBA32), made again from the pixel source if they were let go
    /// (and kept from then on); null when that fails. Valid until the texture is
    /// changed. Call MarkDirty() after changing them.
    SDL_Surface* surface() const;
    /// True while the CPU copy is in memory (tests, figures).
    bool hasPixels() const { return surface_ != nullptr; }
    /// Replaces the image (text labels redrawn with new words); takes ownership.
    /// The texture then keeps its CPU copy (the pixel source no longer matches).
    void Replace(SDL_Surface* surface);
    /// The GPU copy must be refreshed from surface() before its next draw. The
    /// changed pixels are kept from then on: the pixel source no longer matches.
    void MarkDirty();
    /// Lets the CPU copy go once the GPU copy holds the pixels; `source` makes them
    /// again when wanted. An empty `source` keeps the CPU copy for good.
    void SetPixelSource(PixelSource source);
    /// The colour of one pixel, channels 0..1; transparent outside the image.
    Color PixelAt(int x, int y) const;

    /// True when every pixel is fully opaque (known once the GPU copy is made or
    /// refreshed): Graphics then draws it without blending, which costs less and
    /// gives the same pixels.
    bool opaque() const { return opaque_; }
    /// The smallest rectangle holding every pixel that is not fully transparent
    /// (known when opaque() is); empty for a wholly transparent image. Drawing
    /// only this part gives the same pixels: the rest blends to nothing.
    const PixelRect& content() const { return content_; }
    /// True when some pixel is neither fully opaque nor fully transparent (known
    /// when opaque() is; true until then). Pixel art has none: each of its pixels
    /// either covers what is below or leaves it, however it is blended.
    bool translucent() const { return translucent_; }
    /// The image cut into rectangles that hold pixels, each wholly opaque or not
    /// (see PixelPiece.h; blocks of 8 pixels), known when opaque() is: Graphics
    /// draws scaled images piece by piece, leaving out what is empty.
    const std::vector<PixelPiece>& pieces() const { return pieces_; }

    /// The GPU copy for `life`'s renderer, made or refreshed as needed; null when
    /// there is no renderer. Graphics calls this; other code draws through Graphics.
    SDL_Texture* Bind(const std::shared_ptr<RendererLife>& life);
    /// Which upload of the renderer the GPU copy holds (RendererLife::uploads);
    /// a new one each time it is made or refreshed, never reused under that
    /// renderer: what was made from the old pixels can tell it is stale. 0 before.
    uint64_t upload() const { return upload_; }

private:
    Texture() = default;
    void DropGpuCopy();
    /// Makes the pixels again from source_ when they were let go; null on failure.
    SDL_Surface* Restore() const;
    /// Finds opaque(), content() and pieces() from the pixels.
    void ScanPixels();

    mutable SDL_Surface* surface_ = nullptr;  // made again on demand from source_
    mutable PixelSource source_;  // cleared when it fails
    bool letGo_ = false;              // the CPU copy went once
    mutable bool readByCpu_ = false;  // and was read again: kept from then on
    SDL_Texture* gpu_ = nullptr;
    std::shared_ptr<RendererLife> life_;
    int width_ = 0, height_ = 0;
    bool dirty_ = false;
    bool opaque_ = false;
    bool translucent_ = true;
    uint64_t upload_ = 0;
    PixelRect content_;
    std::vector<PixelPiece> pieces_;
};

} // namespace ct
