#pragma once
// Packs a sheet's frames into one image and describes them in the "array" JSON export that
// common sprite editors write: frames[] in animation order, each named "<tag> <i>" (i from 0
// within its tag), meta.frameTags with inclusive from/to indices, plus three keys of ours:
// meta.pivot (pixels from the frame's top-left), meta.pixelsPerUnit, and meta.slices for 9-slice art.
#include "ArtSheet.h"

#include <filesystem>
#include <string>

class SheetWriter {
public:
    struct Layout {
        int columns = 1;
        int rows = 1;
        int width = 0;  // whole image, pixels
        int height = 0;
    };

    // Frames go left to right, then top to bottom, in a grid about as wide as it is tall.
    static Layout Plan(const ArtSheet& sheet);
    static std::string Json(const ArtSheet& sheet, const Layout& layout);
    // Writes <dir>/<name>.png and <dir>/<name>.json; throws std::runtime_error on failure.
    static void Write(const ArtSheet& sheet, const std::filesystem::path& dir);
};
