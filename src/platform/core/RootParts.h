#pragma once
// RefreshRootParts: what a system keeps per root tree of a scene (its canvases,
// its follow cameras), brought up to date with the scene's structure. A root
// whose tree stamp (GameObject::treeStamp) is unchanged keeps its part as it
// was; any other root gets a part made anew. Parts stay in scene order, as the
// roots do, and parts of roots that are gone are dropped.
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace ct {

/// `Part` has the fields `GameObject* root` and `uint64_t stamp`; `make(root)`
/// returns a new part for `root` with both set.
template <class Part, class Make>
void RefreshRootParts(const Scene& scene, std::vector<Part>& parts, Make make) {
    std::vector<Part> now;
    now.reserve(parts.size() + 8);
    // Each root is looked for from where the last one was found.
    size_t next = 0;
    for (const auto& object : scene.objects()) {
        GameObject* root = object.get();
        if (root->Parent()) continue;
        size_t at = next;
        while (at < parts.size() && parts[at].root != root) ++at;
        if (at < parts.size()) next = at + 1;
        // A new object never has an old stamp, even where a freed one lived.
        if (at < parts.size() && parts[at].stamp == root->treeStamp()) {
            now.push_back(std::move(parts[at]));
            continue;
        }
        now.push_back(make(*root));
    }
    parts = std::move(now);
}

} // namespace ct
