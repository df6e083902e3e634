#pragma once
// LoclizeCellToScript: a phrase per language id (0 to 3) that code reads by
// row number (the shop's captions, the level panel's "level" prefix).
#include <string>
#include <vector>

namespace ct {

template <class S> class StructBuilder;

struct LoclizeCellToScript {
    /// One phrase per language id; four empty slots until the scene fills them.
    std::vector<std::string> localizeFrazes = std::vector<std::string>(4);

    static void Reflect(StructBuilder<LoclizeCellToScript>& b);
};

} // namespace ct
