#pragma once
// Font: a TrueType face (SDL_ttf), an asset loaded by path through the
// AssetDatabase ("fonts/DejaVuSans.ttf"; the build copies DejaVu Sans into the
// generated assets). Text is UTF-8; DejaVu Sans covers Latin with accents and
// Cyrillic.
//
// Faces are opened per pixel size on first use and kept (a bounded number of
// sizes; a window resized through many sizes drops the old ones).
#include <map>
#include <memory>
#include <string>

#include "platform/core/Asset.h"
#include "platform/core/Math.h"

struct SDL_Surface;

namespace ct {

class AssetDatabase;

enum class TextHAlign { Left, Center, Right };

class Font : public Asset {
public:
    static constexpr const char* kDefaultPath = "fonts/DejaVuSans.ttf";

    /// Opens `file` (checking that it is a font); null with `error` on failure.
    static std::shared_ptr<Font> Open(const std::string& file, std::string& error);
    ~Font() override;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// `text` drawn at `pixelSize` in `color` (alpha ignored: the picture's own
    /// alpha is the glyph coverage), broken into lines at newlines and, when
    /// `wrapWidth` > 0, at word gaps to fit that many pixels; each line placed by
    /// `align`. The caller owns the surface. Null for empty text or on failure.
    SDL_Surface* Render(const std::string& text, int pixelSize, Color color, int wrapWidth, TextHAlign align);

    /// True when the face has a glyph for every character of `text` (UTF-8);
    /// false also for malformed UTF-8. A translation can be checked with it.
    bool HasGlyphs(const std::string& text);

    const std::string& file() const { return file_; }

private:
    Font() = default;
    void* FaceAt(int pixelSize);

    std::string file_;
    std::map<int, void*> faces_;
};

/// Registers the Font loader for ".ttf" and ".otf" paths.
void RegisterFontLoader(AssetDatabase& assets);

} // namespace ct
