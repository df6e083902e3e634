/*
 * Turns a layer name into an integer, its distance from "Default" in a bottom-up list, so that
 * draws can be sorted by number. The list is settled at construction, from project.json or the
 * built-in three names. After that Order only reads it, apart from remembering which unknown names
 * it has logged.
 */
#include "platform/render/SortingLayers.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/AssetDatabase.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"

namespace ct {

SortingLayers::SortingLayers() : SortingLayers({"Background", "Default", "Foreground"}) {}

SortingLayers::SortingLayers(std::vector<std::string> names) : names_(std::move(names)) {
    auto it = std::find(names_.begin(), names_.end(), "Default");
    if (it == names_.end()) {
        // A list without "Default" gets it at the bottom: {"A", "B"} becomes Default 0, A 1, B 2.
        // The insert invalidates `it`, hence the new begin().
        names_.insert(names_.begin(), "Default");
        it = names_.begin();
    }
    defaultIndex_ = int(it - names_.begin());
}

SortingLayers SortingLayers::FromProject(const AssetDatabase& assets) {
    std::string text, error;
    if (assets.Resolve("project.json").empty() || !assets.ReadText("project.json", text, error)) return {};
    nlohmann::json doc;
    if (!ParseJsonText(text, assets.DisplayPath("project.json"), doc, error)) return {};  // the project reader reports it
    if (!doc.is_object() || !doc.contains("sortingLayers")) return {};
    const auto& list = doc["sortingLayers"];
    std::vector<std::string> names;
    bool ok = list.is_array();
    if (ok)
        for (const auto& n : list) {
            if (!n.is_string()) { ok = false; break; }
            names.push_back(n.get<std::string>());
        }
    if (!ok) {
        Log::Error(assets.DisplayPath("project.json") + ": \"sortingLayers\" must be a list of names");
        return {};
    }
    return SortingLayers(std::move(names));
}

int SortingLayers::Order(const std::string& layer) const {
    if (layer.empty() || layer == "Default") return 0;
    char* end = nullptr;
    long n = std::strtol(layer.c_str(), &end, 10);
    // The whole text must be a number, so "2nd" goes on to the name lookup.
    if (end && *end == '\0') return int(n);
    auto it = std::find(names_.begin(), names_.end(), layer);
    // With the built-in list, Background is 0 - 1 = -1 and Foreground 2 - 1 = 1.
    if (it != names_.end()) return int(it - names_.begin()) - defaultIndex_;
    if (warned_.insert(layer).second) Log::Warning("unknown sorting layer \"" + layer + "\"; drawn as Default");
    return 0;
}

} // namespace ct
