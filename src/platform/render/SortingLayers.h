#pragma once
// SortingLayers: the draw order of named sorting layers.
//
// Read from assets/project.json, key "sortingLayers": names from the bottom
// layer up, e.g. ["Background", "Default", "Foreground"]. "Default" sits at 0
// (layers below it are negative). A layer written as a number ("-2") is that
// number. An unknown name sorts as "Default" and is logged once.
#include <set>
#include <string>
#include <vector>

namespace ct {

class AssetDatabase;

class SortingLayers {
public:
    SortingLayers();
    explicit SortingLayers(std::vector<std::string> names);
    /// The list from project.json in the asset roots; the default list when the
    /// file or the key is absent, with a logged message when the key is malformed.
    static SortingLayers FromProject(const AssetDatabase& assets);

    int Order(const std::string& layer) const;
    const std::vector<std::string>& names() const { return names_; }

private:
    std::vector<std::string> names_;
    int defaultIndex_ = 0;
    mutable std::set<std::string> warned_;
};

} // namespace ct
