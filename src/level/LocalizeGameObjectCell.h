#pragma once
// LocalizeGameObjectCell: variants of one object, one per language id (0 to
// 3), for pictures that carry text. The variants start hidden in the scene;
// MiniLocalization.ChooseLocalizeGameobjet shows the chosen one.
#include <vector>

#include "platform/core/Object.h"

namespace ct {

template <class S> class StructBuilder;
class GameObject;

struct LocalizeGameObjectCell {
    /// One object per language id; four empty slots until the scene fills them.
    std::vector<Ref<GameObject>> localizeObject = std::vector<Ref<GameObject>>(4);

    static void Reflect(StructBuilder<LocalizeGameObjectCell>& b);
};

} // namespace ct
