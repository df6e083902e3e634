#pragma once
// LevelPeaceInfo: one numbered piece of a boss arena (level data): the objects
// that make it up and where each goes, by the same index. targetPos needs at
// least as many entries as peaceTransform.
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace ct {

template <class S> class StructBuilder;
class Transform;

struct LevelPeaceInfo {
    std::vector<Ref<Transform>> peaceTransform;
    /// World positions (x, y); z becomes 0.
    std::vector<Vector2> targetPos;

    static void Reflect(StructBuilder<LevelPeaceInfo>& b);
};

} // namespace ct
