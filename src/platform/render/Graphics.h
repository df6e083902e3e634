#pragma once
// Graphics: the window and its SDL_Renderer, an engine service.
//
// Windowed runs open a resizable window (1280 x 720 landscape by default) with a
// hardware renderer. Headless runs (options.headless) open no window: SDL's
// dummy video driver and a software renderer drawing into an SDL_Surface, so
// screenshots work on machines without a display.
//
// A frame: BeginFrame clears to black; the scene systems draw in RenderOrder
// (the world's RenderSystem at 0, the interface above it); EndFrame presents.
// Headless runs draw nothing per frame (InstallRender switches the engine's
// per-frame drawing off); CaptureFrame and SaveScreenshot draw the scene as it
// is now, after whatever `set`, `click` or `call` changed since the last frame.
//
// drawCalls() counts the renderer calls of the frame so far (copies, fills,
// geometry); the engine's FrameStats get the count at EndFrame.
//
// Batching: on an accelerated renderer, consecutive copies from one texture
// (sprites of one sheet, the nine parts of a sliced panel, the chunks of a
// map) are gathered into one SDL_RenderGeometry call, flushed when the texture
// changes, before fills and before the frame is shown or read. SDL's software
// renderer (headless runs, screenshots) keeps one exact copy per piece, so its
// pictures stay pixel for pixel what they were.
//
// Less to fill, the same pixels: the software renderer presents through the
// window system's own framebuffer (no OpenGL driver behind it); a Clear waits
// for the first drawing and is dropped when an opaque picture covers the
// screen; scaled images (map chunks, tiled backdrops) are drawn by their
// pieces (Texture::pieces(): empty blocks left out, opaque ones unblended; in
// software only at whole scales, where its stretch gives the same texels); a
// tiled sprite of one colour with a few others (a sky, see FlatTile.h) becomes
// one fill of the colour plus its other pixels. In software, a tiled sprite at
// a whole scale is drawn from its tile scaled once, copied pixel for pixel, and
// any other scaled copy that repeats (a panel, a button, a sprite, a map's
// piece) is stretched once into a picture of its size and copied 1:1 from then
// on (ScaledCopies.h).
//
// Coordinates here are screen pixels, (0, 0) at the top-left, y down. Angles
// are degrees clockwise on screen (SDL's sense). Pixel art is sampled
// nearest-neighbour. SDL events are polled by the input service, not here.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/SceneSystem.h"
#include "platform/render/FlatTile.h"
#include "platform/render/ScaledCopies.h"
#include "platform/render/Sprite.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_FRect;
struct SDL_Rect;
struct SDL_FPoint;

namespace ct {

class Engine;

/// A rectangle in screen pixels; (x, y) is its top-left corner.
struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool operator==(const ScreenRect&) const = default;
};

/// Screen edges a device keeps for itself (a notch, rounded corners), pixels.
struct ScreenInsets {
    float left = 0, right = 0, top = 0, bottom = 0;
};

struct GraphicsOptions {
    bool headless = false;
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = true;
    std::string title = "Crystal Trail";
    /// Simulated notch for desktop and headless runs, e.g. {44, 44, 0, 0}.
    ScreenInsets safeInsets;
};

struct SpriteDrawOptions {
    /// Multiplies the image; channels above 1 count as full (255 works).
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    /// Degrees clockwise on screen, about `pivot`. Simple mode only.
    float angle = 0;
    /// The rotation centre as a fraction of the rectangle from its top-left.
    Vector2 pivot{0.5f, 0.5f};
    SpriteDrawMode mode = SpriteDrawMode::Simple;
    /// Screen pixels per sprite pixel for Sliced borders and Tiled tiles.
    float borderScale = 1;
};

class Graphics : public EngineService {
public:
    /// Opens the window (or the headless surface). Check ok() / error().
    explicit Graphics(GraphicsOptions options);
    ~Graphics() override;
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    const std::string& error() const { return error_; }
    const GraphicsOptions& options() const { return options_; }
    bool headless() const { return options_.headless; }

    SDL_Renderer* renderer() const { return renderer_; }
    /// Null in headless runs.
    SDL_Window* window() const { return window_; }
    /// Size of the drawing area in pixels (follows window resizes).
    Vector2 ScreenSize() const;
    /// The part of the screen free of notches: the whole screen less the insets.
    ScreenRect SafeArea() const;
    /// Changes the simulated insets (tests, the console).
    void SetSafeInsets(ScreenInsets insets) { options_.safeInsets = insets; }
    /// Headless only: a new drawing surface of this size (rotating a phone).
    bool ResizeHeadless(int width, int height);

    /// Fills the whole screen. The fill waits for the next drawing: a second
    /// Clear replaces it, and an opaque unrotated picture that covers the whole
    /// screen makes it needless (the same pixels for less work).
    void Clear(Color color);
    void FillRect(const SDL_FRect& rect, Color color);
    /// Draws `sprite` into `dst` (screen pixels). Does nothing for a sprite
    /// without texture or an empty rectangle.
    void DrawSprite(const Sprite& sprite, const SDL_FRect& dst, const SpriteDrawOptions& options = {});
    /// The same for a texture region (text labels, whole images).
    void DrawTexture(Texture& texture, const PixelRect& src, const SDL_FRect& dst,
                     const SpriteDrawOptions& options = {});

    /// Draws `src` of `texture` with its top-left at screen (x, y), `scale` screen
    /// pixels per texture pixel, only the part on screen. Source pixels cut by the
    /// screen's edge are drawn as their own slivers, so every screen pixel shows
    /// the texture pixel it lies in (a plain clipped copy resamples the cut
    /// edge). Up to nine renderer calls; one when the region is wholly on screen.
    /// Only color of `options` is used.
    void DrawScaled(Texture& texture, const PixelRect& src, float x, float y, float scale,
                    const SpriteDrawOptions& options = {});
    /// DrawScaled for `part` of `src` alone, each pixel where it lies in the whole
    /// (`src` at (x, y)); `opaque` says every pixel of the part is fully opaque, so it
    /// is drawn without blending. Baked maps draw their cells this way, empty ones left out.
    void DrawScaledPart(Texture& texture, const PixelRect& src, const PixelRect& part, bool opaque, float x, float y,
                        float scale, const SpriteDrawOptions& options = {});

    /// A picture of the scene as it is now (RGBA32; the caller frees it with
    /// SDL_FreeSurface), or null. With an attached engine and a scene the frame
    /// is drawn afresh first; otherwise it is what has been drawn so far.
    SDL_Surface* CaptureFrame();
    /// What has been drawn so far this frame, without drawing (RGBA32; the
    /// caller frees it), or null.
    SDL_Surface* ReadPixels();
    /// Writes CaptureFrame() as a PNG (BMP when `path` ends in .bmp); false
    /// with error() set on failure (nothing to capture, the file cannot be written).
    bool SaveScreenshot(const std::string& path);

    /// The engine whose scene CaptureFrame draws (InstallRender attaches it).
    void Attach(Engine& engine) { engine_ = &engine; }
    /// Renderer calls since this frame began.
    int drawCalls() const { return drawCalls_; }
    /// Counts `n` renderer calls made outside Graphics (batched geometry).
    void CountDrawCalls(int n) { drawCalls_ += n; }

    void BeginFrame(Engine& engine) override;
    void EndFrame(Engine& engine) override;
    /// Drops repeated pictures of sprites the old scene took with it.
    void SceneLoaded(Scene& scene) override;

    /// Shared with textures so they can tell when this renderer is gone.
    const std::shared_ptr<RendererLife>& life() const { return life_; }
    /// The software renderer's pictures of repeated scaled copies (figures, tests).
    const ScaledCopies& scaledCopies() const { return copies_; }

private:
    bool OpenHeadless(int width, int height);
    void DrawSliced(SDL_Texture* tex, const Sprite& sprite, const SDL_FRect& dst, const SpriteDrawOptions& o);
    void OnRendererMade();
    void SetCopiesBudget();
    void DrawTiled(SDL_Texture* tex, const Sprite& sprite, const SDL_FRect& dst, const SpriteDrawOptions& o);
    /// Binds `texture` with the colour of `o`; `opaquePart` says what is drawn next is
    /// opaque even if the whole texture is not.
    SDL_Texture* Prepare(Texture& texture, const SpriteDrawOptions& o, bool opaquePart = false);
    /// One piece: batched on accelerated renderers, an exact copy on the software one.
    /// `rotated` keeps the copy that scales before it blends (SDL_RenderCopyEx).
    void Copy(SDL_Texture* tex, const Texture& texture, const SDL_Rect& src, const SDL_FRect& dst, float angle,
              SDL_FPoint centre, int flip, bool rotated);
    /// True when a copy at `scale` may be drawn in parts and keep its pixels: always
    /// on the GPU, which samples each pixel's own texel; in software only at whole scales.
    bool Piecewise(float scale) const;
    /// Draws what the batch holds.
    void Flush();
    /// Makes the held Clear, if any.
    void ApplyClear();
    /// `sprite` repeated to cover at least the screen plus one tile, made once.
    Texture* RepeatedTexture(const Sprite& sprite, float tileW, float tileH, int& cols, int& rows);

    struct Repeat {
        std::weak_ptr<Texture> source;
        PixelRect rect;
        std::shared_ptr<Texture> texture;
        int cols = 0, rows = 0;
    };
    std::unordered_map<const Sprite*, Repeat> repeats_;

    /// `sprite`'s tile scaled `factor` times, made once (software renderer: each
    /// tile is then copied pixel for pixel instead of stretched).
    Texture* ScaledTile(const Sprite& sprite, int factor);
    /// Draws the tiles of DrawTiled from ScaledTile(); false (nothing drawn) when
    /// the area's pixel edges are not evenly spaced, so a copy would shift a texel.
    bool DrawScaledTiles(const Sprite& sprite, const SDL_FRect& dst, int factor, const SpriteDrawOptions& o);
    struct Scaled {
        std::weak_ptr<Texture> source;
        PixelRect rect;
        int factor = 0;
        std::shared_ptr<Texture> texture;
    };
    std::unordered_map<const Sprite*, Scaled> scaledTiles_;

    /// The one-colour description of `sprite`'s tile, worked out once; null when it is not flat.
    const FlatTile* FlatTileOf(const Sprite& sprite);
    struct Flat {
        bool checked = false;
        std::weak_ptr<Texture> source;
        PixelRect rect;
        std::optional<FlatTile> tile;
    };
    std::unordered_map<const Sprite*, Flat> flatTiles_;
    /// Software renderer only.
    ScaledCopies copies_;
    uint32_t targetFormat_ = 0;  // the pixel format of what the renderer draws into

    GraphicsOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* target_ = nullptr;  // headless drawing surface
    std::shared_ptr<RendererLife> life_ = std::make_shared<RendererLife>();
    Engine* engine_ = nullptr;
    std::string error_;
    bool videoInit_ = false;
    int drawCalls_ = 0;
    bool clearPending_ = false;
    Color clearColor_;
    // Batching (accelerated renderers only).
    bool batching_ = false;
    SDL_Texture* batchTexture_ = nullptr;
    int batchBlend_ = 0;
    std::vector<float> batchXy_, batchUv_;
    std::vector<int> batchColors_;  // SDL_Color as 4 bytes
    std::vector<int> batchIndices_;
    Color prepared_ = Color::White();  // the colour of the last Prepare, for batched vertices
    int preparedBlend_ = 0;
};

} // namespace ct
