#pragma once
// PngWriter: writes a one-colour RGBA PNG without any image library.
//
// The console's screenshot falls back to it when no Graphics service is
// installed, so that scripts which save screenshots still run (and say that the
// picture is blank). The image data is stored uncompressed: a 1280 x 720 file
// is about 3.7 MB.
#include <cstdint>
#include <string>

namespace ct {

class PngWriter {
public:
    /// `rgba` is 0xRRGGBBAA. False with `error` when the file cannot be written.
    static bool WriteSolid(const std::string& path, int width, int height, uint32_t rgba, std::string& error);
};

} // namespace ct
