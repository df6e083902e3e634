#pragma once
// Texture: an image the renderer can draw, loaded from a PNG or made in code.
//
// It always keeps its pixels as an SDL_Surface (RGBA32), so images work in runs
// without a renderer (tests, tools) and can be probed. The GPU copy
// (SDL_Texture) is made on first draw by Graphics and belongs to the renderer
// that made it: when that renderer goes away the copy is dropped, never freed
// twice.
//
// Paths: "sprites/ui/panel.png" loads through the AssetDatabase (see
// RenderAssets.h). Images are drawn with nearest-neighbour sampling (pixel art).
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
};

class Texture : public Asset {
public:
    /// Takes ownership of `surface` (converted to RGBA32 if it is another format).
    /// Null when `surface` is null.
    static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface);
    /// A `width` x `height` image filled with one colour (tests, placeholders).
    static std::shared_ptr<Texture> Solid(int width, int height, Color color);
    /// Reads a PNG (or BMP) file; null with `error` naming `file` on failure.
    static std::shared_ptr<Texture> LoadFile(const std::string& file, std::string& error);

    ~Texture() override;

    int width() const { return width_; }
    int height() const { return height_; }
    /// The pixels (RGBA32). Call MarkDirty() after changing them.
    SDL_Surface* surface() const { return surface_; }
    /// Replaces the image (text labels redrawn with new words); takes ownership.
    void Replace(SDL_Surface* surface);
    /// The GPU copy must be refreshed from surface() before its next draw.
    void MarkDirty() { dirty_ = true; }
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
    /// The image cut into rectangles that hold pixels, each wholly opaque or not
    /// (see PixelPiece.h; blocks of 8 pixels), known when opaque() is: Graphics
    /// draws scaled images piece by piece, leaving out what is empty.
    const std::vector<PixelPiece>& pieces() const { return pieces_; }

    /// The GPU copy for `life`'s renderer, made or refreshed as needed; null when
    /// there is no renderer. Graphics calls this; other code draws through Graphics.
    SDL_Texture* Bind(const std::shared_ptr<RendererLife>& life);

private:
    Texture() = default;
    void DropGpuCopy();
    /// Finds opaque(), content() and pieces() from the pixels.
    void ScanPixels();

    SDL_Surface* surface_ = nullptr;
    SDL_Texture* gpu_ = nullptr;
    std::shared_ptr<RendererLife> life_;
    int width_ = 0, height_ = 0;
    bool dirty_ = false;
    bool opaque_ = false;
    PixelRect content_;
    std::vector<PixelPiece> pieces_;
};

} // namespace ct
