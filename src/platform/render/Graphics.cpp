#include "platform/render/Graphics.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/ScreenClip.h"
#include "platform/render/Texture.h"

namespace ct {

namespace {

Uint8 Channel(float v) { return Uint8(math::Clamp01(v) * 255.f + 0.5f); }

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

Graphics::Graphics(GraphicsOptions options) : options_(std::move(options)) {
    // Read when textures are made: pixel art stays crisp when scaled.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    int w = std::max(1, options_.width), h = std::max(1, options_.height);
    if (options_.headless) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        // The surface renderer needs no video driver; init only so that other
        // services find video up as in a windowed run.
        videoInit_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        OpenHeadless(w, h);
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = std::string("cannot start video: ") + SDL_GetError();
        return;
    }
    videoInit_ = true;
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
        error_ = std::string("cannot open the window: ") + SDL_GetError();
        return;
    }
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (options_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    renderer_ = SDL_CreateRenderer(window_, -1, rflags);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error_ = std::string("cannot make a renderer: ") + SDL_GetError();
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    life_->renderer = renderer_;
}

bool Graphics::OpenHeadless(int width, int height) {
    target_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!target_) {
        error_ = std::string("cannot make the headless surface: ") + SDL_GetError();
        return false;
    }
    renderer_ = SDL_CreateSoftwareRenderer(target_);
    if (!renderer_) {
        error_ = std::string("cannot make the software renderer: ") + SDL_GetError();
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    life_->renderer = renderer_;
    return true;
}

Graphics::~Graphics() {
    // Textures check this before freeing their GPU copies; the renderer frees them all.
    life_->renderer = nullptr;
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Graphics::ResizeHeadless(int width, int height) {
    if (!options_.headless || width <= 0 || height <= 0) return false;
    life_->renderer = nullptr;
    life_ = std::make_shared<RendererLife>();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (target_) SDL_FreeSurface(target_);
    target_ = nullptr;
    options_.width = width;
    options_.height = height;
    return OpenHeadless(width, height);
}

Vector2 Graphics::ScreenSize() const {
    int w = options_.width, h = options_.height;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {float(w), float(h)};
}

ScreenRect Graphics::SafeArea() const {
    Vector2 s = ScreenSize();
    const ScreenInsets& in = options_.safeInsets;
    float w = std::max(0.f, s.x - in.left - in.right);
    float h = std::max(0.f, s.y - in.top - in.bottom);
    return {in.left, in.top, w, h};
}

void Graphics::Clear(Color color) {
    if (!renderer_) return;
    SDL_SetRenderDrawColor(renderer_, Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a));
    SDL_RenderClear(renderer_);
}

void Graphics::FillRect(const SDL_FRect& rect, Color color) {
    if (!renderer_) return;
    Vector2 screen = ScreenSize();
    SDL_FRect visible{std::max(rect.x, 0.f), std::max(rect.y, 0.f), 0, 0};
    visible.w = std::min(rect.x + rect.w, screen.x) - visible.x;
    visible.h = std::min(rect.y + rect.h, screen.y) - visible.y;
    if (!(visible.w > 0) || !(visible.h > 0)) return;
    SDL_SetRenderDrawColor(renderer_, Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a));
    SDL_RenderFillRectF(renderer_, &visible);
}

SDL_Texture* Graphics::Prepare(Texture& texture, const SpriteDrawOptions& o) {
    if (!renderer_) return nullptr;
    SDL_Texture* tex = texture.Bind(life_);
    if (!tex) return nullptr;
    Color c = o.color.Clamped();
    SDL_SetTextureColorMod(tex, Channel(c.r), Channel(c.g), Channel(c.b));
    SDL_SetTextureAlphaMod(tex, Channel(c.a));
    return tex;
}

void Graphics::DrawTexture(Texture& texture, const PixelRect& src, const SDL_FRect& dst,
                           const SpriteDrawOptions& o) {
    if (dst.w <= 0 || dst.h <= 0 || src.w <= 0 || src.h <= 0) return;
    SDL_Rect s{src.x, src.y, src.w, src.h};
    SDL_FRect d = dst;
    SDL_FPoint centre{o.pivot.x * dst.w, o.pivot.y * dst.h};
    Vector2 screen = ScreenSize();
    if (o.angle == 0) {
        if (!ScreenClip::ClipToScreen(s, d, screen.x, screen.y, o.flipX, o.flipY)) return;
        centre = {0, 0};
    } else if (!ScreenClip::RotatedOnScreen(d, centre, double(o.angle), screen.x, screen.y)) {
        return;
    }
    SDL_Texture* tex = Prepare(texture, o);
    if (!tex) return;
    int flip = (o.flipX ? SDL_FLIP_HORIZONTAL : 0) | (o.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(renderer_, tex, &s, &d, double(o.angle), &centre, SDL_RendererFlip(flip));
}

void Graphics::DrawSprite(const Sprite& sprite, const SDL_FRect& dst, const SpriteDrawOptions& o) {
    if (!sprite.texture || dst.w <= 0 || dst.h <= 0) return;
    if (o.mode == SpriteDrawMode::Simple || (o.mode == SpriteDrawMode::Sliced && !sprite.HasBorder())) {
        DrawTexture(*sprite.texture, sprite.rect, dst, o);
        return;
    }
    SDL_Texture* tex = Prepare(*sprite.texture, o);
    if (!tex) return;
    if (o.mode == SpriteDrawMode::Sliced)
        DrawSliced(tex, sprite, dst, o);
    else
        DrawTiled(tex, sprite, dst, o);
}

void Graphics::DrawSliced(SDL_Texture* tex, const Sprite& sprite, const SDL_FRect& dst, const SpriteDrawOptions& o) {
    const PixelRect& r = sprite.rect;
    const SliceBorder& b = sprite.border;
    float scale = o.borderScale > 0 ? o.borderScale : 1;
    float l = b.left * scale, rt = b.right * scale, t = b.top * scale, bt = b.bottom * scale;
    // A rectangle smaller than its borders shrinks them evenly rather than overlapping.
    if (l + rt > dst.w && l + rt > 0) { float k = dst.w / (l + rt); l *= k; rt *= k; }
    if (t + bt > dst.h && t + bt > 0) { float k = dst.h / (t + bt); t *= k; bt *= k; }
    const int sx[4] = {r.x, r.x + b.left, r.x + r.w - b.right, r.x + r.w};
    const int sy[4] = {r.y, r.y + b.top, r.y + r.h - b.bottom, r.y + r.h};
    const float dx[4] = {dst.x, dst.x + l, dst.x + dst.w - rt, dst.x + dst.w};
    const float dy[4] = {dst.y, dst.y + t, dst.y + dst.h - bt, dst.y + dst.h};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            SDL_Rect s{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            SDL_FRect d{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            if (s.w <= 0 || s.h <= 0 || d.w <= 0 || d.h <= 0) continue;
            Vector2 screen = ScreenSize();
            if (!ScreenClip::ClipToScreen(s, d, screen.x, screen.y, false, false)) continue;
            SDL_RenderCopyF(renderer_, tex, &s, &d);
        }
    }
}

void Graphics::DrawTiled(SDL_Texture* tex, const Sprite& sprite, const SDL_FRect& dst, const SpriteDrawOptions& o) {
    const PixelRect& r = sprite.rect;
    float scale = o.borderScale > 0 ? o.borderScale : 1;
    float tw = r.w * scale, th = r.h * scale;
    if (tw <= 0 || th <= 0) return;
    // A runaway tile count (a huge rectangle, a tiny scale) would stall the frame.
    if ((dst.w / tw) * (dst.h / th) > 10000) return;
    Vector2 screenSize = ScreenSize();
    for (float y = 0; y < dst.h; y += th) {
        float h = std::min(th, dst.h - y);
        int sh = std::max(1, int(h / scale + 0.5f));
        for (float x = 0; x < dst.w; x += tw) {
            float w = std::min(tw, dst.w - x);
            int sw = std::max(1, int(w / scale + 0.5f));
            SDL_Rect s{r.x, r.y, std::min(sw, r.w), std::min(sh, r.h)};
            SDL_FRect d{dst.x + x, dst.y + y, w, h};
            if (!ScreenClip::ClipToScreen(s, d, screenSize.x, screenSize.y, false, false)) continue;
            SDL_RenderCopyF(renderer_, tex, &s, &d);
        }
    }
}

SDL_Surface* Graphics::CaptureFrame() {
    if (!renderer_) return nullptr;
    if (target_) return SDL_ConvertSurfaceFormat(target_, SDL_PIXELFORMAT_RGBA32, 0);
    // A presented back buffer is undefined, so draw the same frame again and read it
    // before presenting. Render() changes no game state, so the picture is the same.
    Clear({0, 0, 0, 1});
    if (engine_ && engine_->activeScene()) {
        std::vector<SceneSystem*> order;
        for (auto& sys : engine_->activeScene()->systems()) order.push_back(sys.get());
        std::stable_sort(order.begin(), order.end(),
                         [](SceneSystem* a, SceneSystem* b) { return a->RenderOrder() < b->RenderOrder(); });
        for (SceneSystem* sys : order) sys->Render();
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (out && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out->pixels, out->pitch) != 0) {
        SDL_FreeSurface(out);
        out = nullptr;
    }
    SDL_RenderPresent(renderer_);
    return out;
}

bool Graphics::SaveScreenshot(const std::string& path) {
    SDL_Surface* frame = CaptureFrame();
    if (!frame) {
        error_ = path + ": nothing to capture (" + (renderer_ ? SDL_GetError() : "no renderer") + ")";
        return false;
    }
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    int rc = EndsWith(path, ".bmp") ? SDL_SaveBMP(frame, path.c_str()) : IMG_SavePNG(frame, path.c_str());
    SDL_FreeSurface(frame);
    if (rc != 0) {
        error_ = path + ": cannot write the screenshot (" + SDL_GetError() + ")";
        Log::Error(error_);
        return false;
    }
    return true;
}

void Graphics::BeginFrame(Engine& engine) {
    engine_ = &engine;
    Clear({0, 0, 0, 1});
}

void Graphics::EndFrame(Engine& engine) {
    engine_ = &engine;
    if (renderer_) SDL_RenderPresent(renderer_);
}

} // namespace ct
