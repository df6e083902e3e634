/*
 * Draws an image in its canvas rectangle, as a sprite or as plain colour when there is no sprite
 * or texture. Draw settles the colour, fits the area if asked, cuts it down for a partial fill,
 * and maps to the screen last, so the fitting and filling happen in canvas units with y up.
 */
#include "platform/ui/Image.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Reflection.h"
#include "platform/render/Graphics.h"

namespace ct {

namespace {

SDL_FRect ToSdl(const ScreenRect& r) { return {r.x, r.y, r.w, r.h}; }

/// `r` shrunk to the aspect w:h, centred.
Rect Fit(const Rect& r, float w, float h) {
    // Empty sizes would divide by zero or give a meaningless scale, so the rectangle is returned
    // unchanged.
    if (w <= 0 || h <= 0 || r.width <= 0 || r.height <= 0) return r;
    // The smaller ratio fits both sides: a 50x50 sprite in 200x100 gets k = 2, so 100x100 with 50
    // units free on the left and right.
    float k = std::min(r.width / w, r.height / h);
    float fw = w * k, fh = h * k;
    return {r.x + (r.width - fw) / 2, r.y + (r.height - fh) / 2, fw, fh};
}

} // namespace

void Image::Draw(const UIDrawContext& ctx, const Rect& canvasRect, float alpha) {
    SpriteDrawOptions o;
    o.color = DrawColor(alpha);
    if (o.color.a <= 0) return;
    Rect area = canvasRect;
    // Sliced and Tiled ignore preserveAspect, since they do not stretch the whole sprite evenly.
    if (preserveAspect && sprite && (type == ImageType::Simple || type == ImageType::Filled))
        area = Fit(area, float(sprite->rect.w), float(sprite->rect.h));

    if (type == ImageType::Filled) {
        float f = math::Clamp01(fillAmount);
        if (f <= 0) return;
        bool horizontal = fillMethod == FillMethod::Horizontal;
        bool fromFar = fillOrigin == 1;  // right, or top
        Rect part = area;
        if (horizontal) {
            part.width = area.width * f;
            // Filling from the far side moves the near edge, so the far edge stays put as the
            // amount changes.
            if (fromFar) part.x = area.xMax() - part.width;
        } else {
            part.height = area.height * f;
            if (fromFar) part.y = area.yMax() - part.height;
        }
        SDL_FRect dst = ToSdl(ctx.space.ToScreen(part));
        if (!sprite || !sprite->texture) {
            ctx.graphics.FillRect(dst, o.color);
            return;
        }
        // The matching part of the sprite; texture rows run top-down.
        PixelRect src = sprite->rect;
        if (horizontal) {
            // At least one column is kept, so a tiny fill never asks for an empty source.
            int w = std::max(1, int(std::lround(src.w * f)));
            if (fromFar) src.x += src.w - w;
            src.w = w;
        } else {
            int h = std::max(1, int(std::lround(src.h * f)));
            // Filling from the bottom needs the last rows: a height of 64 at 0.25 gives h = 16 and
            // moves y down by 48.
            if (!fromFar) src.y += src.h - h;
            src.h = h;
        }
        ctx.graphics.DrawTexture(*sprite->texture, src, dst, o);
        return;
    }

    SDL_FRect dst = ToSdl(ctx.space.ToScreen(area));
    if (!sprite || !sprite->texture) {
        ctx.graphics.FillRect(dst, o.color);
        return;
    }
    if (type == ImageType::Sliced) o.mode = SpriteDrawMode::Sliced;
    if (type == ImageType::Tiled) o.mode = SpriteDrawMode::Tiled;
    float mult = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1;
    // Borders follow the canvas scale: 2 pixels per unit with multiplier 0.25 draws each sprite
    // pixel 8 screen pixels wide.
    o.borderScale = ctx.space.PixelsPerUnit() / mult;
    ctx.graphics.DrawSprite(*sprite, dst, o);
}

void Image::Reflect(TypeBuilder<Image>& t) {
    t.Field("sprite", &Image::sprite)
        .Enum("type", &Image::type, {"Simple", "Sliced", "Tiled", "Filled"})
        .Enum("fillMethod", &Image::fillMethod, {"Horizontal", "Vertical"})
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier);
}

} // namespace ct
