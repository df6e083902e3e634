#pragma once
// Asset: something loaded from the asset folders and shared (sprites, clips,
// prefabs, animator controllers). Loaded once per path and kept by the
// AssetDatabase for the run.
#include <string>

namespace ct {

class Asset {
public:
    virtual ~Asset() = default;
    /// The path it was loaded by, as scene files name it.
    const std::string& path() const { return path_; }
    void SetPath(std::string p) { path_ = std::move(p); }

private:
    std::string path_;
};

} // namespace ct
