/*
 * Turns asset paths into textures, sheets and sprites. Each loader returns null and fills `error`
 * when it fails. The sprite loader takes one of two routes: an image file becomes a sprite of its
 * own, while other paths are split at '#' and looked up in a sheet that the database loads.
 */
#include "platform/render/RenderAssets.h"

#include <filesystem>

#include "platform/core/AssetDatabase.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteSheet.h"
#include "platform/render/Texture.h"

namespace ct {

namespace {

bool EndsWith(const std::string& s, const std::string& tail) {
    // The length test comes first because the unsigned subtraction would wrap around for a string
    // shorter than the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::shared_ptr<Asset> LoadTexture(AssetDatabase& db, const std::string& path, std::string& error) {
    std::string file = db.Resolve(path);
    if (file.empty()) {
        error = db.DisplayPath(path) + ": no such file";
        return nullptr;
    }
    return Texture::LoadFile(file, error);
}

std::shared_ptr<Asset> LoadSheet(AssetDatabase& db, const std::string& path, std::string& error) {
    if (path.find('#') != std::string::npos) {
        error = "\"" + path + "\" names a sprite, not a sheet";
        return nullptr;
    }
    std::string text;
    if (!db.ReadText(path, text, error)) return nullptr;
    // The sheet's own folder goes to the parser along with the text, which by itself does not tell
    // where it was read from.
    std::string dir = std::filesystem::path(db.Resolve(path)).parent_path().string();
    return SpriteSheet::Parse(text, db.DisplayPath(path), dir, error);
}

std::shared_ptr<Asset> LoadSprite(AssetDatabase& db, const std::string& path, std::string& error) {
    size_t hash = path.find('#');
    // Without a '#', `hash` is npos and substr takes the whole path. "a.json#run:2" splits into
    // "a.json" and "run:2".
    std::string file = path.substr(0, hash);
    std::string fragment = hash == std::string::npos ? std::string() : path.substr(hash + 1);
    if (EndsWith(file, ".png") || EndsWith(file, ".bmp")) {
        // A whole image. Not through the database: the cache keys by path, and
        // this path now names the Sprite.
        std::string found = db.Resolve(file);
        if (found.empty()) {
            error = db.DisplayPath(file) + ": no such file";
            return nullptr;
        }
        auto tex = Texture::LoadFile(found, error);
        if (!tex) return nullptr;
        return Sprite::Make(tex);
    }
    if (fragment.empty()) {
        error = "\"" + path + "\" names a sheet; a sprite is \"" + path + "#<tag>\"";
        return nullptr;
    }
    // Going through the database here is fine, since the path without its fragment is the sheet's
    // own key.
    auto sheet = db.Load<SpriteSheet>(file, error);
    if (!sheet) return nullptr;
    std::string why;
    auto sprite = sheet->FindSprite(fragment, why);
    // The lookup's reason is passed on with the file's name put in front.
    if (!sprite) error = db.DisplayPath(file) + ": " + why;
    return sprite;
}

} // namespace

void RegisterRenderAssets(AssetDatabase& assets) {
    assets.RegisterLoader<Texture>(LoadTexture);
    assets.RegisterLoader<SpriteSheet>(LoadSheet);
    assets.RegisterLoader<Sprite>(LoadSprite);
}

} // namespace ct
