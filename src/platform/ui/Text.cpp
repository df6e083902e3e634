/*
 * Draws a label from a cached texture. Draw works out the pixel size, font and wrap width, packs
 * what shapes the picture into a Key, and renders again only when that differs from key_ or there
 * is no picture. It then places the picture in the rectangle and applies the alpha while drawing.
 */
#include "platform/ui/Text.h"

#include <SDL.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/render/Graphics.h"

namespace ct {

namespace {

uint32_t Rgb(Color c) {
    c = c.Clamped();
    // Adding 0.5 rounds to the nearest step: 0.196 * 255 + 0.5 = 50.48 gives 50.
    auto ch = [](float v) { return uint32_t(v * 255.f + 0.5f); };
    return (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
}

} // namespace

Font* Text::ResolveFont() {
    if (font) return font.get();
    // Stops a failed load from being retried and logged at each draw; a font assigned later is
    // still used, as it is tested first.
    if (fontMissing_) return nullptr;
    std::string error;
    font = engine().assets().Load<Font>(Font::kDefaultPath, error);
    if (!font) {
        fontMissing_ = true;
        Log::Warning("Text on \"" + Scene::PathOf(gameObject()) + "\": " + error);
    }
    return font.get();
}

void Text::Draw(const UIDrawContext& ctx, const Rect& canvasRect, float alpha) {
    if (text.empty()) return;
    Color c = DrawColor(alpha);
    if (c.a <= 0) return;
    int px = int(std::lround(float(fontSize) * ctx.space.PixelsPerUnit()));
    if (px < 1) return;
    Font* f = ResolveFont();
    if (!f) return;
    ScreenRect box = ctx.space.ToScreen(canvasRect);
    int anchor = int(alignment);
    if (anchor < 0 || anchor > 8) anchor = 0;  // a bad number from data
    int column = anchor % 3;  // 0 left, 1 centre, 2 right
    int row = anchor / 3;     // 0 upper, 1 middle, 2 lower

    // A wrapped width is at least 1 because 0 stands for no wrapping. Alpha is left out of the
    // key, so a fade does not render again.
    Key key{text, px, wrap ? std::max(1, int(std::floor(box.w))) : 0, Rgb(c), column};
    if (!picture_ || !(key == key_)) {
        SDL_Surface* s = f->Render(text, px, c, key.wrapWidth, TextHAlign(column));
        picture_ = s ? Texture::FromSurface(s) : nullptr;
        key_ = key;
        ++renderCount_;
    }
    if (!picture_) return;
    float w = float(picture_->width()), h = float(picture_->height());
    renderedSize_ = {w, h};
    // In a box at x 100, 200 wide, a picture 80 wide starts at 100, 160 or 220; one 260 wide and
    // centred starts at 70.
    float x = column == 0 ? box.x : column == 1 ? box.x + (box.w - w) / 2 : box.x + box.w - w;
    float y = row == 0 ? box.y : row == 1 ? box.y + (box.h - h) / 2 : box.y + box.h - h;
    // Whole pixels keep the glyphs sharp.
    SDL_FRect dst{std::round(x), std::round(y), w, h};
    SpriteDrawOptions o;
    // White, because the picture already has the text's colour; only the alpha is applied here.
    o.color = {1, 1, 1, c.a};
    ctx.graphics.DrawTexture(*picture_, PixelRect{0, 0, picture_->width(), picture_->height()}, dst, o);
}

void Text::Reflect(TypeBuilder<Text>& t) {
    t.Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Enum("alignment", &Text::alignment,
              {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft",
               "LowerCenter", "LowerRight"})
        .Field("wrap", &Text::wrap)
        .Operation("SetText", &Text::SetText);
}

} // namespace ct
