#pragma once
// Text: a label of UTF-8 text (accents, Cyrillic) in its rectangle.
//
// fontSize is in canvas units (the font's pixel size on a canvas of scale 1),
// so labels grow with the canvas; the glyphs are rendered at the size they
// take on screen, never stretched. With `wrap` lines break at word gaps to fit
// the rectangle's width (and always at "\n"); without it a line runs on past
// the edges. The block of lines is placed by `alignment`, one of nine points;
// text taller than the rectangle overflows from that point.
//
// The rendered picture is kept and reused while the string, the pixel size,
// the wrap width, the colour and the alignment stay the same; an alpha change
// (a CanvasGroup fade) reuses it too.
//
// `font` null means the default font (Font::kDefaultPath from the asset
// roots). A missing font is logged once and the label draws nothing.
#include <memory>
#include <string>

#include "platform/render/Texture.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"

namespace ct {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class Text : public Graphic {
public:
    std::string text;
    std::shared_ptr<Font> font;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;

    Text() { color = {0.196f, 0.196f, 0.196f, 1}; }

    void SetText(const std::string& value) { text = value; }

    void Draw(const UIDrawContext& context, const Rect& canvasRect, float alpha) override;

    /// Size in screen pixels of the last picture drawn ((0, 0) before the first draw).
    Vector2 renderedSize() const { return renderedSize_; }
    /// How many times the picture was rendered (the cache at work; tests).
    int renderCount() const { return renderCount_; }

    static void Reflect(TypeBuilder<Text>& t);

private:
    struct Key {
        std::string text;
        int pixelSize = 0, wrapWidth = 0;
        uint32_t rgb = 0;
        int align = 0;
        bool operator==(const Key&) const = default;
    };
    Font* ResolveFont();

    Key key_;
    std::shared_ptr<Texture> picture_;
    Vector2 renderedSize_;
    int renderCount_ = 0;
    bool fontMissing_ = false;
};

} // namespace ct
