/*
 * Finds asset files under the roots and caches what the loaders make of them. Load goes through
 * LoadAny, which looks in the cache first, then picks the loader by type and stores its result.
 * The cache key is the full path with its '#' part, so two parts of one file are separate entries,
 * while file lookup uses only the text before the '#'.
 */
#include "platform/core/AssetDatabase.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace ct {

namespace fs = std::filesystem;

namespace {
std::string FilePart(const std::string& path) {
    size_t hash = path.find('#');
    return hash == std::string::npos ? path : path.substr(0, hash);
}
} // namespace

// The first root that has the file wins. The error_code overload makes a failed check count as not
// found instead of throwing, and a folder does not match.
std::string AssetDatabase::Resolve(const std::string& path) const {
    const std::string file = FilePart(path);
    if (file.empty()) return {};
    std::error_code ec;
    for (const std::string& root : roots_) {
        fs::path p = fs::path(root) / file;
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

std::string AssetDatabase::DisplayPath(const std::string& path) const {
    std::string file = Resolve(path);
    if (file.empty()) {
        // Not found: name it as the first root would have it.
        file = roots_.empty() ? FilePart(path) : (fs::path(roots_.front()) / FilePart(path)).string();
    }
    std::error_code ec;
    fs::path abs = fs::absolute(file, ec);
    if (ec) return file;
    // Compares the paths as text, without following links. From /game, /game/assets/a.json becomes
    // assets/a.json; /other/a.json would start with ".." and is shown in full.
    fs::path rel = abs.lexically_normal().lexically_proximate(fs::current_path(ec));
    if (ec || rel.empty() || *rel.begin() == "..") return abs.lexically_normal().string();
    return rel.string();
}

bool AssetDatabase::ReadText(const std::string& path, std::string& out, std::string& error) const {
    std::string file = Resolve(path);
    if (file.empty()) {
        error = DisplayPath(path) + ": no such file";
        return false;
    }
    // Binary mode keeps the bytes unchanged, with no newline translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = DisplayPath(path) + ": cannot be read";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// A cache hit ignores `type`; Load finds a mismatch with its cast. Failures are not cached, so the
// next request runs the loader again.
std::shared_ptr<Asset> AssetDatabase::LoadAny(std::type_index type, const std::string& path, std::string& error) {
    auto hit = cache_.find(path);
    if (hit != cache_.end()) return hit->second;
    auto loader = loaders_.find(type);
    if (loader == loaders_.end()) {
        error = "\"" + path + "\": no loader for this kind of asset";
        return nullptr;
    }
    std::string why;
    std::shared_ptr<Asset> asset = loader->second(*this, path, why);
    if (!asset) {
        // Loaders name the file themselves; make sure the path is there.
        if (why.empty()) why = "could not be loaded";
        // A reason that already contains the file's path is kept as it is, so the name does not
        // appear twice.
        error = why.find(FilePart(path)) == std::string::npos ? DisplayPath(path) + ": " + why : why;
        return nullptr;
    }
    asset->SetPath(path);
    cache_[path] = asset;
    return asset;
}

// Needs neither a file nor a loader, as later loads hit the cache. An entry under the same path is
// replaced, but those who hold the old asset keep it.
void AssetDatabase::Add(const std::string& path, std::shared_ptr<Asset> asset) {
    if (!asset) return;
    asset->SetPath(path);
    cache_[path] = std::move(asset);
}

std::vector<std::string> AssetDatabase::LoadedPaths() const {
    std::vector<std::string> out;
    for (const auto& [path, asset] : cache_) out.push_back(path);
    return out;
}

} // namespace ct
