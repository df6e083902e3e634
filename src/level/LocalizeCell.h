#pragma once
// LocalizeCell: one row of a scene's translation table: an interface label and
// its phrase per language id (0 to 3). MiniLocalization.Localize writes the
// phrase of the chosen id into the label.
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace ct {

template <class S> class StructBuilder;
class Text;

struct LocalizeCell {
    /// One phrase per language id; four empty slots until the scene fills them.
    std::vector<std::string> localizeFrazes = std::vector<std::string>(4);
    /// The label the phrase goes to.
    Ref<Text> fieldToLocalize;

    static void Reflect(StructBuilder<LocalizeCell>& b);
};

} // namespace ct
