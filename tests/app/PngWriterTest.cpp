/*
 * Writes single-colour pictures with PngWriter and loads them back through Texture, so the bytes
 * are judged by what a reader makes of them, then checks that an unreachable folder and a zero
 * width are refused.
 */
#include <gtest/gtest.h>

#include "app/PngWriter.h"
#include "platform/render/Texture.h"
#include "support/TestEngine.h"

namespace ct::test {
namespace {

// Large enough that the image data spans several stored deflate blocks.
TEST(PngWriter, SolidPictureDecodesToItsColour) {
    TempDir dir;
    const std::string file = dir.File("solid.png");
    std::string error;
    ASSERT_TRUE(PngWriter::WriteSolid(file, 300, 200, 0x336699FF, error)) << error;
    auto image = Texture::LoadFile(file, error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width(), 300);
    EXPECT_EQ(image->height(), 200);
    // First, last and middle pixel. 0x336699FF holds red, green, blue and alpha from the top byte
    // down.
    for (auto [x, y] : {std::pair{0, 0}, {299, 199}, {150, 100}}) {
        Color c = image->PixelAt(x, y);
        EXPECT_NEAR(c.r, 0x33 / 255.f, 1e-3f);
        EXPECT_NEAR(c.g, 0x66 / 255.f, 1e-3f);
        EXPECT_NEAR(c.b, 0x99 / 255.f, 1e-3f);
        EXPECT_NEAR(c.a, 1.f, 1e-3f);
    }
}

TEST(PngWriter, ReportsFilesItCannotWrite) {
    std::string error;
    EXPECT_FALSE(PngWriter::WriteSolid("/nonexistent-folder/x.png", 4, 4, 0, error));
    EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos);
    // Here the width of 0 is the reason to refuse, not the folder.
    EXPECT_FALSE(PngWriter::WriteSolid("/tmp/never.png", 0, 4, 0, error));
}

} // namespace
} // namespace ct::test
