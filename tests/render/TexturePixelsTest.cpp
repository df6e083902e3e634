// A texture that can make its pixels again lets its CPU copy go once drawn;
// whoever reads its pixels afterwards (a bake, a probe, a new renderer) gets
// the same pixels, and a texture whose pixels were changed in code keeps them.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <functional>

#include "platform/core/Log.h"
#include "platform/render/Graphics.h"
#include "platform/render/Texture.h"
#include "render/RenderFixture.h"
#include "support/TestEngine.h"

namespace ct {
namespace {

constexpr int kW = 6, kH = 4;

/// Every pixel of the test picture a different colour; (5, 0) half transparent.
SDL_Color PicturePixel(int x, int y) {
    return {Uint8(20 + 30 * x), Uint8(30 + 40 * y), Uint8(200 - 10 * x - 20 * y), Uint8(x == 5 && y == 0 ? 128 : 255)};
}

SDL_Surface* MakePicture() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            SDL_Color c = PicturePixel(x, y);
            SDL_Rect px{x, y, 1, 1};
            SDL_FillRect(s, &px, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
        }
    return s;
}

SDL_Color ColorOf(Color c) {
    return {Uint8(std::lround(c.r * 255)), Uint8(std::lround(c.g * 255)), Uint8(std::lround(c.b * 255)),
            Uint8(std::lround(c.a * 255))};
}

struct Kind {
    const char* name;
    /// Makes the texture from the picture file at `png`; `keep` holds what it is made from.
    std::function<std::shared_ptr<Texture>(const std::string& png, std::shared_ptr<Texture>& keep)> make;
    /// The pixel the texture holds at (x, y).
    std::function<SDL_Color(int x, int y)> pixel;
    int width, height;
    /// True when the texture keeps its CPU copy once drawn.
    bool keeps;
};

void PrintTo(const Kind& k, std::ostream* os) { *os << k.name; }

class TexturePixels : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        engine = test::MakeRenderEngine(32, 16);
        graphics = engine->Service<Graphics>();
        SDL_Surface* s = MakePicture();
        png = dir.File("picture.png");
        ASSERT_EQ(IMG_SavePNG(s, png.c_str()), 0) << SDL_GetError();
        SDL_FreeSurface(s);
    }

    void Draw(Texture& t) {
        graphics->Clear(Color{0, 0, 0, 1});
        graphics->DrawTexture(t, PixelRect{0, 0, t.width(), t.height()},
                              SDL_FRect{0, 0, float(t.width()), float(t.height())});
    }

    /// Every pixel through PixelAt against the kind's model.
    void ExpectPixels(const Texture& t, const std::string& when) {
        const Kind& k = GetParam();
        for (int y = 0; y < k.height; ++y)
            for (int x = 0; x < k.width; ++x) {
                SDL_Color want = k.pixel(x, y), got = ColorOf(t.PixelAt(x, y));
                ASSERT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b && got.a == want.a)
                    << when << ": pixel (" << x << ", " << y << ") is " << int(got.r) << "," << int(got.g) << ","
                    << int(got.b) << "," << int(got.a) << ", want " << int(want.r) << "," << int(want.g) << ","
                    << int(want.b) << "," << int(want.a);
            }
    }

    test::TempDir dir;
    std::unique_ptr<Engine> engine;
    Graphics* graphics = nullptr;
    std::string png;
};

TEST_P(TexturePixels, AreTheSameBeforeAndAfterTheCpuCopyWentAndUnderANewRenderer) {
    const Kind& k = GetParam();
    std::shared_ptr<Texture> from;
    std::shared_ptr<Texture> t = k.make(png, from);
    ASSERT_TRUE(t);
    ASSERT_EQ(t->width(), k.width);
    ASSERT_EQ(t->height(), k.height);
    ExpectPixels(*t, "before drawing");

    Draw(*t);
    EXPECT_EQ(t->hasPixels(), k.keeps) << "once drawn";

    // A new renderer needs a new GPU copy, made from pixels made again, which go again.
    ASSERT_TRUE(graphics->ResizeHeadless(32, 16));
    Draw(*t);
    EXPECT_EQ(t->hasPixels(), k.keeps) << "drawn by a new renderer";
    SDL_Surface* shot = graphics->ReadPixels();
    ASSERT_TRUE(shot);
    for (int y = 0; y < k.height; ++y)
        for (int x = 0; x < k.width; ++x) {
            SDL_Color want = k.pixel(x, y);
            if (want.a != 255) continue;  // blended over black: checked through PixelAt
            test::Rgb got = test::PixelOf(shot, x, y);
            EXPECT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b)
                << "drawn by a new renderer at (" << x << ", " << y << "): " << test::ToString(got);
        }
    SDL_FreeSurface(shot);

    // Read by the CPU after they went: the same pixels, kept from then on.
    ExpectPixels(*t, "read after the copy went");
    Draw(*t);
    EXPECT_TRUE(t->hasPixels()) << "pixels read again are kept: they are not read from the source twice";
    ExpectPixels(*t, "read while kept");
}

std::shared_ptr<Texture> FromFile(const std::string& png) {
    std::string error;
    auto t = Texture::LoadFile(png, error);
    EXPECT_TRUE(t) << error;
    return t;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TexturePixels,
    ::testing::Values(
        Kind{"File", [](const std::string& png, std::shared_ptr<Texture>&) { return FromFile(png); }, PicturePixel, kW, kH, false},
        Kind{"Deferred",
             [](const std::string&, std::shared_ptr<Texture>&) { return Texture::Deferred(kW, kH, MakePicture); },
             PicturePixel, kW, kH, false},
        // Three across and two down of the 2 x 3 rectangle at (3, 1).
        Kind{"Repeated",
             [](const std::string& png, std::shared_ptr<Texture>& from) {
                 from = FromFile(png);
                 return Texture::Repeated(from, 3, 1, 2, 3, 3, 2);
             },
             [](int x, int y) { return PicturePixel(3 + x % 2, 1 + y % 3); }, 6, 6, false},
        // The 2 x 3 rectangle at (3, 1), each pixel three by three.
        Kind{"Scaled",
             [](const std::string& png, std::shared_ptr<Texture>& from) {
                 from = FromFile(png);
                 return Texture::Scaled(from, 3, 1, 2, 3, 3);
             },
             [](int x, int y) { return PicturePixel(3 + x / 3, 1 + y / 3); }, 6, 9, false},
        Kind{"PlainSurface", [](const std::string&, std::shared_ptr<Texture>&) { return Texture::FromSurface(MakePicture()); },
             PicturePixel, kW, kH, true},
        // Pixels changed in code no longer match the file: they are kept.
        Kind{"ChangedInCode",
             [](const std::string& png, std::shared_ptr<Texture>&) {
                 auto t = FromFile(png);
                 SDL_Surface* s = t->surface();
                 SDL_Rect px{2, 1, 1, 1};
                 SDL_FillRect(s, &px, SDL_MapRGBA(s->format, 1, 2, 3, 255));
                 t->MarkDirty();
                 return t;
             },
             [](int x, int y) { return x == 2 && y == 1 ? SDL_Color{1, 2, 3, 255} : PicturePixel(x, y); }, kW, kH,
             true}),
    [](const ::testing::TestParamInfo<Kind>& info) { return std::string(info.param.name); });

TEST(DeferredTexture, MakesItsPixelsOnlyWhenWantedAndSaysOnceWhenTheyCannotBeMadeAgain) {
    Log::SetEcho(false);
    auto engine = test::MakeRenderEngine(32, 16);
    Graphics* graphics = engine->Service<Graphics>();
    int made = 0;
    bool fail = false;
    auto t = Texture::Deferred(kW, kH, [&]() -> SDL_Surface* {
        ++made;
        return fail ? nullptr : MakePicture();
    });
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->hasPixels());
    EXPECT_EQ(made, 0) << "nothing is made before it is wanted";
    PixelRect all{0, 0, kW, kH};
    SDL_FRect dst{0, 0, kW, kH};
    graphics->DrawTexture(*t, all, dst);
    graphics->DrawTexture(*t, all, dst);
    EXPECT_EQ(made, 1) << "made once for the GPU copy, which then holds the pixels";

    // The pixels cannot be made again (a file gone): one error, then an empty texture.
    fail = true;
    Log::BeginCapture();
    ASSERT_TRUE(graphics->ResizeHeadless(32, 16));
    for (int i = 0; i < 3; ++i) graphics->DrawTexture(*t, all, dst);
    EXPECT_EQ(t->PixelAt(0, 0).a, 0.f);
    EXPECT_EQ(made, 2);
    int errors = 0;
    for (const LogLine& line : Log::TakeCaptured()) errors += line.level == LogLevel::Error;
    EXPECT_EQ(errors, 1);
    Log::EndCapture();

    // A source that makes another size is refused the same way.
    auto wrong = Texture::Deferred(kW + 1, kH, [] { return MakePicture(); });
    EXPECT_EQ(wrong->surface(), nullptr);
    EXPECT_EQ(wrong->PixelAt(0, 0).a, 0.f);
}

} // namespace
} // namespace ct
