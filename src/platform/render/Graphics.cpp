#include "platform/render/Graphics.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/FlatTile.h"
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
    // The software renderer shows its picture through the window system's own
    // framebuffer: SDL would otherwise start an OpenGL driver just to present it,
    // which doubles the cost of a frame (and, on a software GL, its memory).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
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
    OnRendererMade();
}

void Graphics::OnRendererMade() {
    SDL_RendererInfo info{};
    batching_ = SDL_GetRendererInfo(renderer_, &info) == 0 && !(info.flags & SDL_RENDERER_SOFTWARE);
    targetFormat_ = target_ ? target_->format->format : window_ ? SDL_GetWindowPixelFormat(window_) : 0;
    copies_.Clear();
    SetCopiesBudget();
    batchTexture_ = nullptr;
    batchXy_.clear();
    batchUv_.clear();
    batchColors_.clear();
    batchIndices_.clear();
}

void Graphics::SetCopiesBudget() {
    // Two screens of pixels at most for the pictures of repeated copies (a window may be resized).
    Vector2 screen = ScreenSize();
    copies_.SetBudget(batching_ ? 0 : size_t(screen.x) * size_t(screen.y) * 4 * 2);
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
    OnRendererMade();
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
    Flush();
    // Held until something is drawn: a later clear replaces it, and an opaque
    // picture that covers the whole screen makes it needless.
    clearPending_ = true;
    clearColor_ = color;
}

void Graphics::ApplyClear() {
    if (!clearPending_) return;
    clearPending_ = false;
    SDL_SetRenderDrawColor(renderer_, Channel(clearColor_.r), Channel(clearColor_.g), Channel(clearColor_.b),
                           Channel(clearColor_.a));
    SDL_RenderClear(renderer_);
    ++drawCalls_;
}

void Graphics::FillRect(const SDL_FRect& rect, Color color) {
    if (!renderer_) return;
    Vector2 screen = ScreenSize();
    SDL_FRect visible{std::max(rect.x, 0.f), std::max(rect.y, 0.f), 0, 0};
    visible.w = std::min(rect.x + rect.w, screen.x) - visible.x;
    visible.h = std::min(rect.y + rect.h, screen.y) - visible.y;
    if (!(visible.w > 0) || !(visible.h > 0)) return;
    Flush();
    ApplyClear();
    SDL_SetRenderDrawColor(renderer_, Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a));
    SDL_RenderFillRectF(renderer_, &visible);
    ++drawCalls_;
}

SDL_Texture* Graphics::Prepare(Texture& texture, const SpriteDrawOptions& o, bool opaquePart) {
    if (!renderer_) return nullptr;
    SDL_Texture* tex = texture.Bind(life_);
    if (!tex) return nullptr;
    Color c = o.color.Clamped();
    // An opaque picture drawn at full alpha covers what is below: no need to blend.
    bool cover = (opaquePart || texture.opaque()) && Channel(c.a) == 255;
    preparedBlend_ = cover ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    prepared_ = c;
    // Batched pieces carry their colour in their vertices; the texture stays white.
    if (batching_) return tex;
    SDL_SetTextureColorMod(tex, Channel(c.r), Channel(c.g), Channel(c.b));
    SDL_SetTextureAlphaMod(tex, Channel(c.a));
    SDL_SetTextureBlendMode(tex, SDL_BlendMode(preparedBlend_));
    return tex;
}

void Graphics::Copy(SDL_Texture* tex, const Texture& texture, const SDL_Rect& s, const SDL_FRect& d, float angle,
                    SDL_FPoint centre, int flip, bool rotated) {
    if (clearPending_) {
        Vector2 screen = ScreenSize();
        bool covers = angle == 0 && preparedBlend_ == SDL_BLENDMODE_NONE && d.x <= 0 && d.y <= 0 &&
                      d.x + d.w >= screen.x && d.y + d.h >= screen.y;
        if (covers) clearPending_ = false;
        else ApplyClear();
    }
    if (!batching_) {
        // Unturned and unflipped, SDL copies alike on both paths; only the turning one flips.
        if (angle == 0 && (flip == 0 || rotated)) {
            Vector2 screen = ScreenSize();
            if (copies_.Draw(life_, tex, texture, s, d, flip, preparedBlend_, Channel(prepared_.r), Channel(prepared_.g),
                             Channel(prepared_.b), Channel(prepared_.a), int(screen.x), int(screen.y), targetFormat_)) {
                ++drawCalls_;
                return;
            }
        }
        if (rotated) SDL_RenderCopyExF(renderer_, tex, &s, &d, double(angle), &centre, SDL_RendererFlip(flip));
        else SDL_RenderCopyF(renderer_, tex, &s, &d);
        ++drawCalls_;
        return;
    }
    if (tex != batchTexture_ || preparedBlend_ != batchBlend_) {
        Flush();
        batchTexture_ = tex;
        batchBlend_ = preparedBlend_;
    }
    float tw = float(std::max(1, texture.width())), th = float(std::max(1, texture.height()));
    float u0 = float(s.x) / tw, u1 = float(s.x + s.w) / tw, v0 = float(s.y) / th, v1 = float(s.y + s.h) / th;
    if (flip & SDL_FLIP_HORIZONTAL) std::swap(u0, u1);
    if (flip & SDL_FLIP_VERTICAL) std::swap(v0, v1);
    // Corners clockwise from the top-left, turned about the centre (screen degrees, clockwise).
    float px[4] = {d.x, d.x + d.w, d.x + d.w, d.x}, py[4] = {d.y, d.y, d.y + d.h, d.y + d.h};
    if (angle != 0) {
        float a = angle * math::Deg2Rad, c = std::cos(a), sn = std::sin(a);
        float cx = d.x + centre.x, cy = d.y + centre.y;
        for (int i = 0; i < 4; ++i) {
            float x = px[i] - cx, y = py[i] - cy;
            px[i] = cx + x * c - y * sn;
            py[i] = cy + x * sn + y * c;
        }
    }
    const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
    SDL_Color col{Channel(prepared_.r), Channel(prepared_.g), Channel(prepared_.b), Channel(prepared_.a)};
    int packed = 0;
    std::memcpy(&packed, &col, sizeof packed);
    int base = int(batchXy_.size() / 2);
    for (int i = 0; i < 4; ++i) {
        batchXy_.push_back(px[i]);
        batchXy_.push_back(py[i]);
        batchUv_.push_back(us[i]);
        batchUv_.push_back(vs[i]);
        batchColors_.push_back(packed);
    }
    for (int i : {0, 1, 2, 0, 2, 3}) batchIndices_.push_back(base + i);
}

void Graphics::Flush() {
    if (!batchTexture_ || batchIndices_.empty()) {
        batchTexture_ = nullptr;
        return;
    }
    SDL_SetTextureColorMod(batchTexture_, 255, 255, 255);
    SDL_SetTextureAlphaMod(batchTexture_, 255);
    SDL_SetTextureBlendMode(batchTexture_, SDL_BlendMode(batchBlend_));
    SDL_RenderGeometryRaw(renderer_, batchTexture_, batchXy_.data(), 2 * sizeof(float),
                          reinterpret_cast<const SDL_Color*>(batchColors_.data()), sizeof(int), batchUv_.data(),
                          2 * sizeof(float), int(batchXy_.size() / 2), batchIndices_.data(), int(batchIndices_.size()),
                          sizeof(int));
    ++drawCalls_;
    batchTexture_ = nullptr;
    batchXy_.clear();
    batchUv_.clear();
    batchColors_.clear();
    batchIndices_.clear();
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
    Copy(tex, texture, s, d, o.angle, centre, flip, true);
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
        DrawSliced(tex, sprite, dst, o);  // nine pieces of one texture: one batch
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
    // Edges on whole pixels: pieces that meet on a fraction would each be rounded on
    // their own and leave a line of background between them.
    const float dx[4] = {std::round(dst.x), std::round(dst.x + l), std::round(dst.x + dst.w - rt),
                         std::round(dst.x + dst.w)};
    const float dy[4] = {std::round(dst.y), std::round(dst.y + t), std::round(dst.y + dst.h - bt),
                         std::round(dst.y + dst.h)};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            SDL_Rect s{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            SDL_FRect d{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            if (s.w <= 0 || s.h <= 0 || d.w <= 0 || d.h <= 0) continue;
            Vector2 screen = ScreenSize();
            if (!ScreenClip::ClipToScreen(s, d, screen.x, screen.y, false, false)) continue;
            Copy(tex, *sprite.texture, s, d, 0, {0, 0}, 0, false);
        }
    }
}

namespace {

/// One run of texture pixels along an axis and the screen pixels it covers.
struct Span {
    int src = 0, len = 0;    // texture pixels
    int from = 0, to = 0;    // screen pixels, end exclusive
};

/// The runs of texture pixels [lo, hi) of a row starting at `origin` (screen)
/// with `scale` screen pixels each that fall on [0, screen): a sliver for a cut
/// first or last pixel, one run for the whole ones between. Edges are rounded
/// from `origin` whatever `lo` is, so a part lands where it lies in the whole.
int Spans(int first, int lo, int hi, float origin, float scale, int screen, Span out[3]) {
    auto edge = [&](int i) { return int(std::lround(origin + float(i) * scale)); };
    int i0 = lo, i1 = hi;
    if (edge(i0) < 0) i0 = std::clamp(int(std::floor(-origin / scale)) - 1, lo, hi);
    while (i0 < hi && edge(i0 + 1) <= 0) ++i0;
    if (edge(i1) > screen) i1 = std::clamp(int(std::ceil((float(screen) - origin) / scale)) + 1, lo, hi);
    while (i1 > i0 && edge(i1 - 1) >= screen) --i1;
    if (i0 >= i1) return 0;
    int n = 0;
    if (i1 - i0 == 1) {
        out[n++] = {first + i0, 1, std::max(0, edge(i0)), std::min(screen, edge(i1))};
        return out[0].to > out[0].from ? 1 : 0;
    }
    int a = i0, b = i1;
    if (edge(i0) < 0) {
        out[n++] = {first + i0, 1, 0, edge(i0 + 1)};
        ++a;
    }
    bool cutEnd = edge(i1) > screen;
    if (cutEnd) --b;
    if (a < b) out[n++] = {first + a, b - a, edge(a), edge(b)};
    if (cutEnd) out[n++] = {first + i1 - 1, 1, edge(i1 - 1), screen};
    return n;
}

} // namespace

bool Graphics::Piecewise(float scale) const {
    return batching_ || (scale >= 1 && scale == std::floor(scale));
}

void Graphics::DrawScaled(Texture& texture, const PixelRect& src, float x, float y, float scale,
                          const SpriteDrawOptions& o) {
    if (src.w <= 0 || src.h <= 0 || scale <= 0 || !texture.Bind(life_)) return;
    // Piece by piece: empty parts (a hill strip's sky, a chunk's empty cells) left
    // out, opaque ones (solid ground) without blending; the same pixels for less work.
    // The software renderer's stretch picks texels along the whole copy, so there a
    // copy stays whole unless every texel covers a whole number of pixels.
    if (!Piecewise(scale)) {
        DrawScaledPart(texture, src, src, texture.opaque(), x, y, scale, o);
        return;
    }
    for (const PixelPiece& piece : texture.pieces()) DrawScaledPart(texture, src, piece.rect, piece.opaque, x, y, scale, o);
}

void Graphics::DrawScaledPart(Texture& texture, const PixelRect& src, const PixelRect& part, bool opaque, float x,
                              float y, float scale, const SpriteDrawOptions& o) {
    if (src.w <= 0 || src.h <= 0 || scale <= 0) return;
    int lx = std::clamp(part.x - src.x, 0, src.w), hx = std::clamp(part.x + part.w - src.x, 0, src.w);
    int ly = std::clamp(part.y - src.y, 0, src.h), hy = std::clamp(part.y + part.h - src.y, 0, src.h);
    if (lx >= hx || ly >= hy) return;
    SDL_Texture* tex = Prepare(texture, o, opaque);
    if (!tex) return;
    if (batching_) {
        // The GPU samples each screen pixel's own texel, cut edges included: one piece.
        SDL_Rect s{src.x + lx, src.y + ly, hx - lx, hy - ly};
        SDL_FRect d{x + float(lx) * scale, y + float(ly) * scale, float(s.w) * scale, float(s.h) * scale};
        Copy(tex, texture, s, d, 0, {0, 0}, 0, false);
        return;
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    Span cols[3], rows[3];
    int nc = Spans(src.x, lx, hx, x, scale, w, cols);
    int nr = nc ? Spans(src.y, ly, hy, y, scale, h, rows) : 0;
    if (!nc || !nr) return;
    // A piece that neither blends nor tints is a plain nearest-neighbour stretch,
    // which both software copies make alike; the others take the copy that scales
    // before it blends, as sprites are drawn, so both give the same pixels.
    bool plain = preparedBlend_ == SDL_BLENDMODE_NONE && Channel(prepared_.r) == 255 &&
                 Channel(prepared_.g) == 255 && Channel(prepared_.b) == 255;
    for (int r = 0; r < nr; ++r) {
        for (int c = 0; c < nc; ++c) {
            SDL_Rect s{cols[c].src, rows[r].src, cols[c].len, rows[r].len};
            SDL_FRect d{float(cols[c].from), float(rows[r].from), float(cols[c].to - cols[c].from),
                        float(rows[r].to - rows[r].from)};
            Copy(tex, texture, s, d, 0, {0, 0}, 0, !plain);
        }
    }
}

const FlatTile* Graphics::FlatTileOf(const Sprite& sprite) {
    Flat& f = flatTiles_[&sprite];
    if (f.checked && f.source.lock() == sprite.texture && f.rect == sprite.rect) return f.tile ? &*f.tile : nullptr;
    f.checked = true;
    f.source = sprite.texture;
    f.rect = sprite.rect;
    f.tile = sprite.texture ? FlatTile::Of(sprite.texture->surface(), sprite.rect) : std::nullopt;
    return f.tile ? &*f.tile : nullptr;
}

Texture* Graphics::RepeatedTexture(const Sprite& sprite, float tileW, float tileH, int& cols, int& rows) {
    Vector2 screen = ScreenSize();
    // Enough repeats to cover the screen from any starting tile, within a bound.
    int wantCols = std::clamp(int(std::ceil(screen.x / tileW)) + 1, 1, std::max(1, 2048 / sprite.rect.w));
    int wantRows = std::clamp(int(std::ceil(screen.y / tileH)) + 1, 1, std::max(1, 2048 / sprite.rect.h));
    Repeat& rep = repeats_[&sprite];
    if (rep.texture && rep.source.lock() == sprite.texture && rep.rect == sprite.rect && rep.cols >= wantCols &&
        rep.rows >= wantRows) {
        cols = rep.cols;
        rows = rep.rows;
        return rep.texture.get();
    }
    // Made when first drawn; lets its pixels go once drawn.
    auto made = Texture::Repeated(sprite.texture, sprite.rect.x, sprite.rect.y, sprite.rect.w, sprite.rect.h,
                                  wantCols, wantRows);
    if (!made) return nullptr;
    rep.source = sprite.texture;
    rep.rect = sprite.rect;
    rep.texture = std::move(made);
    rep.cols = wantCols;
    rep.rows = wantRows;
    cols = wantCols;
    rows = wantRows;
    return rep.texture.get();
}

Texture* Graphics::ScaledTile(const Sprite& sprite, int factor) {
    Scaled& sc = scaledTiles_[&sprite];
    if (sc.texture && sc.source.lock() == sprite.texture && sc.rect == sprite.rect && sc.factor == factor)
        return sc.texture.get();
    const PixelRect r = sprite.rect;
    if (!sprite.texture || r.w <= 0 || r.h <= 0 || r.w * factor > 4096 || r.h * factor > 4096) return nullptr;
    sc.texture = Texture::Scaled(sprite.texture, r.x, r.y, r.w, r.h, factor);
    sc.source = sprite.texture;
    sc.rect = r;
    sc.factor = factor;
    return sc.texture.get();
}

bool Graphics::DrawScaledTiles(const Sprite& sprite, const SDL_FRect& dst, int factor, const SpriteDrawOptions& o) {
    const PixelRect& r = sprite.rect;
    const float scale = float(factor);
    int areaW = std::max(1, int(std::lround(dst.w / scale))), areaH = std::max(1, int(std::lround(dst.h / scale)));
    // Texel edges fall where a stretch of the whole area puts them; copies pixel for
    // pixel match only when those are evenly spaced (rounding can step once where
    // the edges cross zero).
    const int left = int(std::lround(dst.x)), top = int(std::lround(dst.y));
    if (int(std::lround(dst.x + float(areaW) * scale)) - left != areaW * factor ||
        int(std::lround(dst.y + float(areaH) * scale)) - top != areaH * factor)
        return false;
    Texture* tile = ScaledTile(sprite, factor);
    SDL_Texture* tex = tile ? Prepare(*tile, o) : nullptr;
    if (!tex) return false;
    int screenW = 0, screenH = 0;
    SDL_GetRendererOutputSize(renderer_, &screenW, &screenH);
    const int tileW = r.w * factor, tileH = r.h * factor, areaPxW = areaW * factor, areaPxH = areaH * factor;
    const int firstCol = std::max(0, -left / tileW), firstRow = std::max(0, -top / tileH);
    // An opaque backdrop over the whole screen leaves nothing of a clear to see.
    if (clearPending_ && tile->opaque() && left <= 0 && top <= 0 && left + areaPxW >= screenW &&
        top + areaPxH >= screenH)
        clearPending_ = false;
    for (int row = firstRow; row * tileH < areaPxH && top + row * tileH < screenH; ++row) {
        for (int col = firstCol; col * tileW < areaPxW && left + col * tileW < screenW; ++col) {
            const int tx = left + col * tileW, ty = top + row * tileH;
            // The tile's part inside the area and on screen, in the tile's own pixels.
            const int x0 = std::max(0, -tx), y0 = std::max(0, -ty);
            const int x1 = std::min({tileW, areaPxW - col * tileW, screenW - tx});
            const int y1 = std::min({tileH, areaPxH - row * tileH, screenH - ty});
            if (x0 >= x1 || y0 >= y1) continue;
            for (const PixelPiece& piece : tile->pieces()) {
                const int px0 = std::max(x0, piece.rect.x), px1 = std::min(x1, piece.rect.x + piece.rect.w);
                const int py0 = std::max(y0, piece.rect.y), py1 = std::min(y1, piece.rect.y + piece.rect.h);
                if (px0 >= px1 || py0 >= py1) continue;
                Prepare(*tile, o, piece.opaque);
                SDL_Rect s{px0, py0, px1 - px0, py1 - py0};
                SDL_FRect d{float(tx + px0), float(ty + py0), float(s.w), float(s.h)};
                Copy(tex, *tile, s, d, 0, {0, 0}, 0, false);
            }
        }
    }
    return true;
}

void Graphics::DrawTiled(SDL_Texture*, const Sprite& sprite, const SDL_FRect& dst, const SpriteDrawOptions& o) {
    const PixelRect& r = sprite.rect;
    float scale = o.borderScale > 0 ? o.borderScale : 1;
    float tw = r.w * scale, th = r.h * scale;
    if (tw <= 0 || th <= 0) return;
    // A runaway tile count (a huge rectangle, a tiny scale) would stall the frame.
    if ((dst.w / tw) * (dst.h / th) > 10000) return;
    Vector2 screen = ScreenSize();
    // The whole area in texture pixels; the last row and column are cut.
    int areaW = std::max(1, int(std::lround(dst.w / scale))), areaH = std::max(1, int(std::lround(dst.h / scale)));
    int firstCol = std::max(0, int(std::floor(-dst.x / tw))), firstRow = std::max(0, int(std::floor(-dst.y / th)));
    const FlatTile* flat = Piecewise(scale) ? FlatTileOf(sprite) : nullptr;
    Color tint = o.color.Clamped();
    const bool untinted =
        Channel(tint.r) == 255 && Channel(tint.g) == 255 && Channel(tint.b) == 255 && Channel(tint.a) == 255;
    // Software, whole scale, untinted: every tile copied pixel for pixel from its
    // picture scaled once (a tint or fade keeps the stretch, which applies it per texel).
    // A one-colour tile with a few other pixels stays a fill and those: cheaper still,
    // while they cover little of it (a lattice of lines covers most: copies win).
    const bool fewDetails = flat && flat->detailPixels() * 4 <= r.w * r.h;
    const int factor = int(scale);
    if (!batching_ && untinted && factor >= 2 && float(factor) == scale && !fewDetails &&
        DrawScaledTiles(sprite, dst, factor, o))
        return;
    if (flat && untinted) {
        // A sky of one colour with a few clouds: the colour as one fill (a clear when it
        // is the first thing on screen), then only the tiles' other pixels.
        // Edges rounded as the tiles' pixel edges are, so both renderers fill what the tiles would cover.
        float x0 = std::round(dst.x), y0 = std::round(dst.y);
        SDL_FRect area{x0, y0, std::round(dst.x + float(areaW) * scale) - x0, std::round(dst.y + float(areaH) * scale) - y0};
        if (clearPending_ && area.x <= 0 && area.y <= 0 && area.x + area.w >= screen.x && area.y + area.h >= screen.y)
            Clear(flat->colour);
        else
            FillRect(area, flat->colour);
        for (int row = firstRow; row * r.h < areaH && dst.y + float(row) * th < screen.y; ++row) {
            for (int col = firstCol; col * r.w < areaW && dst.x + float(col) * tw < screen.x; ++col) {
                PixelRect tile{r.x, r.y, std::min(r.w, areaW - col * r.w), std::min(r.h, areaH - row * r.h)};
                for (const PixelRect& piece : flat->detail)
                    DrawScaledPart(*sprite.texture, tile, piece, true, dst.x + float(col) * tw,
                                   dst.y + float(row) * th, scale, o);
            }
        }
        return;
    }
    int cols = 0, rows = 0;
    Texture* rep = RepeatedTexture(sprite, tw, th, cols, rows);
    if (!rep) return;
    // Blocks of the repeated picture, from the first tile on screen to the screen's end.
    for (int row = firstRow; row * r.h < areaH && dst.y + float(row) * th < screen.y; row += rows) {
        int h = std::min(rows * r.h, areaH - row * r.h);
        for (int col = firstCol; col * r.w < areaW && dst.x + float(col) * tw < screen.x; col += cols) {
            int w = std::min(cols * r.w, areaW - col * r.w);
            DrawScaled(*rep, PixelRect{0, 0, w, h}, dst.x + float(col) * tw, dst.y + float(row) * th, scale, o);
        }
    }
}

SDL_Surface* Graphics::CaptureFrame() {
    if (!renderer_) return nullptr;
    // Draw the state as it is now: headless runs draw no frames of their own, and
    // a presented back buffer is undefined. Render() changes no game state.
    bool redraw = engine_ && engine_->activeScene();
    if (redraw) {
        Clear({0, 0, 0, 1});
        engine_->RenderScene();
    }
    Flush();
    SDL_Surface* out = ReadPixels();
    if (redraw && !target_) SDL_RenderPresent(renderer_);
    return out;
}

SDL_Surface* Graphics::ReadPixels() {
    if (!renderer_) return nullptr;
    Flush();
    ApplyClear();
    if (target_) {
        SDL_RenderFlush(renderer_);
        return SDL_ConvertSurfaceFormat(target_, SDL_PIXELFORMAT_RGBA32, 0);
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (out && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out->pixels, out->pitch) != 0) {
        SDL_FreeSurface(out);
        out = nullptr;
    }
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

void Graphics::SceneLoaded(Scene&) {
    copies_.Clear();
    for (auto it = repeats_.begin(); it != repeats_.end();) {
        if (it->second.source.expired()) it = repeats_.erase(it);
        else ++it;
    }
    for (auto it = scaledTiles_.begin(); it != scaledTiles_.end();) {
        if (it->second.source.expired()) it = scaledTiles_.erase(it);
        else ++it;
    }
    for (auto it = flatTiles_.begin(); it != flatTiles_.end();) {
        if (it->second.source.expired()) it = flatTiles_.erase(it);
        else ++it;
    }
}

void Graphics::BeginFrame(Engine& engine) {
    engine_ = &engine;
    drawCalls_ = 0;
    if (!batching_) SetCopiesBudget();
    if (engine.drawEveryFrame()) Clear({0, 0, 0, 1});
}

void Graphics::EndFrame(Engine& engine) {
    engine_ = &engine;
    Flush();
    if (engine.currentFrameStats().drawn) ApplyClear();
    // A frame that drew nothing (a scene load) leaves the last picture up.
    if (renderer_ && engine.drawEveryFrame() && engine.currentFrameStats().drawn) SDL_RenderPresent(renderer_);
    engine.currentFrameStats().drawCalls = drawCalls_;
    copies_.EndFrame();
}

} // namespace ct
