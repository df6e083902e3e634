#pragma once
// AssetDatabase: loads assets by path and keeps one copy of each.
//
// A path is relative to the asset roots ("sprites/ui/button.json#idle"); the
// roots are searched in order, so generated assets (under the build folder) and
// the source folder both serve. Each engine layer registers a loader for its
// asset class: render for sprites, audio for clips, core for prefabs.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/Asset.h"

namespace ct {

class AssetDatabase {
public:
    using Loader = std::function<std::shared_ptr<Asset>(AssetDatabase&, const std::string& path, std::string& error)>;

    void SetRoots(std::vector<std::string> roots) { roots_ = std::move(roots); }
    const std::vector<std::string>& roots() const { return roots_; }
    /// The file for a path (the part before any '#'), or empty when no root has it.
    std::string Resolve(const std::string& path) const;
    /// Reads a whole file found through Resolve(); false with `error` when missing.
    bool ReadText(const std::string& path, std::string& out, std::string& error) const;
    /// How messages name the file of `path`: relative to the working folder when
    /// it lies inside it ("assets/scenes/Level_0.json"), else the full path.
    std::string DisplayPath(const std::string& path) const;

    template <class A> void RegisterLoader(Loader loader) { loaders_[std::type_index(typeid(A))] = std::move(loader); }

    /// The asset at `path`, loading it on first use; null with `error` on failure.
    template <class A> std::shared_ptr<A> Load(const std::string& path, std::string& error) {
        std::shared_ptr<Asset> any = LoadAny(std::type_index(typeid(A)), path, error);
        auto a = std::dynamic_pointer_cast<A>(any);
        if (any && !a) error = "\"" + path + "\" was loaded before as another kind of asset";
        return a;
    }
    /// Adds an asset made in code (synthesised clips, test sprites) under a path.
    void Add(const std::string& path, std::shared_ptr<Asset> asset);
    /// Every path loaded or added so far.
    std::vector<std::string> LoadedPaths() const;

private:
    std::shared_ptr<Asset> LoadAny(std::type_index type, const std::string& path, std::string& error);
    std::vector<std::string> roots_;
    std::map<std::type_index, Loader> loaders_;
    std::map<std::string, std::shared_ptr<Asset>> cache_;
};

} // namespace ct
