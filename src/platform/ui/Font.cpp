/*
 * Opens a font file at the pixel sizes asked for, and uses those faces to draw text into surfaces
 * and to check glyph coverage. Open counts one use of SDL_ttf per Font and proves the file
 * readable; Render and HasGlyphs then get their faces from FaceAt, which owns them in a shared
 * cache.
 */
#include "platform/ui/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/core/AssetDatabase.h"

namespace ct {

namespace {

constexpr size_t kMaxSizes = 24;

// Adding 0.5 rounds to nearest: 0.5 becomes 128, not 127.
Uint8 Channel(float v) { return Uint8(math::Clamp01(v) * 255.f + 0.5f); }

} // namespace

std::shared_ptr<Font> Font::Open(const std::string& file, std::string& error) {
    if (TTF_Init() != 0) {
        error = std::string("cannot start the font library: ") + TTF_GetError();
        return nullptr;
    }
    // Every Font holds one count of the library; the destructor gives it back.
    std::shared_ptr<Font> font(new Font());
    font->file_ = file;
    // The probe face stays cached at size 16, the size HasGlyphs uses. On failure the error text
    // is built before the Font's destructor shuts its use of the library.
    if (!font->FaceAt(16)) {
        error = file + ": cannot read the font (" + TTF_GetError() + ")";
        return nullptr;
    }
    return font;
}

Font::~Font() {
    // Faces must be closed before TTF_Quit, which may unload the library they depend on.
    for (auto& [size, face] : faces_) TTF_CloseFont(static_cast<TTF_Font*>(face));
    faces_.clear();
    TTF_Quit();
}

void* Font::FaceAt(int pixelSize) {
    auto it = faces_.find(pixelSize);
    if (it != faces_.end()) return it->second;
    // A full cache is emptied at once, so a face pointer must not be kept across another FaceAt
    // call.
    if (faces_.size() >= kMaxSizes) {
        for (auto& [size, face] : faces_) TTF_CloseFont(static_cast<TTF_Font*>(face));
        faces_.clear();
    }
    TTF_Font* face = TTF_OpenFont(file_.c_str(), pixelSize);
    // A failed open is not cached, so the next call tries again.
    if (face) faces_[pixelSize] = face;
    return face;
}

SDL_Surface* Font::Render(const std::string& text, int pixelSize, Color color, int wrapWidth, TextHAlign align) {
    if (text.empty() || pixelSize <= 0) return nullptr;
    auto* face = static_cast<TTF_Font*>(FaceAt(pixelSize));
    if (!face) return nullptr;
    int a = align == TextHAlign::Center ? TTF_WRAPPED_ALIGN_CENTER
            : align == TextHAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                         : TTF_WRAPPED_ALIGN_LEFT;
    // Alignment is state of the cached face, so it is set before each drawing.
    TTF_SetFontWrappedAlign(face, a);
    Color c = color.Clamped();
    SDL_Color fg{Channel(c.r), Channel(c.g), Channel(c.b), 255};
    return TTF_RenderUTF8_Blended_Wrapped(face, text.c_str(), fg, Uint32(wrapWidth > 0 ? wrapWidth : 0));
}

bool Font::HasGlyphs(const std::string& text) {
    auto* face = static_cast<TTF_Font*>(FaceAt(16));
    if (!face) return false;
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many continuation bytes follow; -1 marks a byte that cannot
        // start a character.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + size_t(extra) >= text.size()) return false;
        // Bytes C3 A9: extra is 1, the mask 0x1F leaves 3, and 3 << 6 | 0x29 gives U+00E9.
        Uint32 cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            unsigned char d = static_cast<unsigned char>(text[i + size_t(k)]);
            if ((d >> 6) != 0x2) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        i += size_t(extra) + 1;
        if (cp == '\n' || cp == ' ') continue;
        if (!TTF_GlyphIsProvided32(face, cp)) return false;
    }
    return true;
}

void RegisterFontLoader(AssetDatabase& assets) {
    assets.RegisterLoader<Font>([](AssetDatabase& db, const std::string& path, std::string& error)
                                    -> std::shared_ptr<Asset> {
        std::string file = db.Resolve(path);
        if (file.empty()) {
            error = db.DisplayPath(path) + ": no such file";
            return nullptr;
        }
        return Font::Open(file, error);
    });
}

} // namespace ct
