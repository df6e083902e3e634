#pragma once
// PerformanceElement: one set of level objects by kind, which an activation
// zone (SpawnerPerformance) shows or hides together. Empty entries are allowed
// and skipped.
#include <vector>

#include "platform/core/Object.h"

namespace ct {

template <class S> class StructBuilder;
class GameObject;

struct PerformanceElement {
    std::vector<Ref<GameObject>> enemys;
    std::vector<Ref<GameObject>> fruits;
    std::vector<Ref<GameObject>> traps;

    static void Reflect(StructBuilder<PerformanceElement>& b);
};

} // namespace ct
