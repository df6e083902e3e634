// Pictures of repeated scaled copies: a copy drawn from its picture gives every
// pixel (alpha included) that the stretched copy gave, over a background of many
// colours, at whole and fractional scales, tinted or not; kinds whose pixels would
// differ, and turned or flipped copies, get no picture. Pictures go when unused,
// stay within their budget and never show a texture's old pixels.
#include <gtest/gtest.h>

#include <SDL.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Graphics.h"
#include "platform/render/ScreenClip.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "render/RenderFixture.h"

namespace ct {
namespace {

constexpr int kW = 160, kH = 90;

/// A `w` x `h` image of many colours; every pixel is opaque or empty, or, when
/// `translucent`, some are partly transparent (alpha 37, 128, 200).
std::shared_ptr<Texture> Pattern(int w, int h, bool translucent, int seed = 0) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = Uint8(x * 37 + y * 11 + seed);
            p[1] = Uint8(x * 5 + y * 71 + seed * 3);
            p[2] = Uint8(x * 93 + y * 29);
            int k = (x * 13 + y * 7) % 5;
            static const Uint8 binary[5] = {0, 255, 255, 0, 255}, partial[5] = {0, 255, 128, 37, 200};
            p[3] = translucent ? partial[k] : binary[k];
        }
    return Texture::FromSurface(s);
}

/// The screen's background: one texel per pixel, all different, drawn 1:1.
std::shared_ptr<Texture> Backdrop() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = Uint8(x * 3);
            p[1] = Uint8(y * 7);
            p[2] = Uint8(x + y);
            p[3] = 255;
        }
    return Texture::FromSurface(s);
}

/// Bytes of two pictures of one size, alpha included, that differ.
int Differences(SDL_Surface* a, SDL_Surface* b) {
    int n = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW * 4; ++x)
            n += static_cast<const Uint8*>(a->pixels)[y * a->pitch + x] !=
                 static_cast<const Uint8*>(b->pixels)[y * b->pitch + x];
    return n;
}

class ScaledCopyPictures : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        engine = test::MakeRenderEngine(kW, kH);
        graphics = engine->Service<Graphics>();
        backdrop = Backdrop();
    }

    /// One frame: the backdrop, then `draw`; what was drawn (the caller frees it).
    template <class F> SDL_Surface* Frame(F draw) {
        graphics->Clear({0, 0, 0, 1});
        graphics->DrawTexture(*backdrop, {0, 0, kW, kH}, SDL_FRect{0, 0, kW, kH});
        draw();
        SDL_Surface* shot = graphics->ReadPixels();
        engine->Advance(1);
        return shot;
    }

    std::unique_ptr<Engine> engine;
    Graphics* graphics = nullptr;
    std::shared_ptr<Texture> backdrop;
};

struct CopyCase {
    const char* name;
    bool translucent;     // the texture has partly transparent pixels
    PixelRect src;
    SDL_FRect dst;
    Color color;
    bool flipX = false;
    float angle = 0;
    bool pictured = true;  // drawn from a picture from its second sighting on
    bool flipY = false;
};

void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name; }

class ScaledCopyCases : public ScaledCopyPictures, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(ScaledCopyCases, GiveTheSamePixelsAsTheStretchedCopy) {
    const CopyCase& c = GetParam();
    auto texture = Pattern(23, 17, c.translucent);
    SpriteDrawOptions o;
    o.color = c.color;
    o.flipX = c.flipX;
    o.flipY = c.flipY;
    o.angle = c.angle;
    auto draw = [&] { graphics->DrawTexture(*texture, c.src, c.dst, o); };
    // The first sighting is stretched as before; the next ones come from the picture.
    SDL_Surface* stretched = Frame(draw);
    SDL_Surface* made = Frame(draw);
    SDL_Surface* reused = Frame(draw);
    ASSERT_TRUE(stretched && made && reused);
    EXPECT_EQ(Differences(stretched, made), 0) << "the frame that made the picture";
    EXPECT_EQ(Differences(stretched, reused), 0) << "a frame that reused it";
    EXPECT_EQ(graphics->scaledCopies().pictures(), c.pictured ? 1u : 0u);
    for (SDL_Surface* s : {stretched, made, reused}) SDL_FreeSurface(s);
}

constexpr Color kWhite{1, 1, 1, 1};
const CopyCase kCases[] = {
    {"WholeScaleUp", false, {0, 0, 23, 17}, {10, 5, 92, 68}, kWhite},
    {"FractionalSizeAndPlace", false, {3, 2, 12, 9}, {10.5f, 20.3f, 101.7f, 33.2f}, kWhite},
    {"ScaledDown", false, {0, 0, 23, 17}, {40, 30, 9, 7}, kWhite},
    {"StretchedOneWay", false, {4, 3, 5, 6}, {0, 0, 160, 6}, kWhite},
    {"ColourTint", false, {0, 0, 23, 17}, {7.7f, 3.1f, 77.3f, 51.9f}, {0.8f, 0.4f, 0.2f, 1}},
    {"Faded", false, {1, 1, 20, 15}, {5, 5, 150, 41}, {1, 1, 1, 0.45f}},
    {"TintedAndFaded", false, {1, 1, 20, 15}, {5, 5, 150, 41}, {0.8f, 0.4f, 0.2f, 0.35f}},
    {"TranslucentTinted", true, {0, 0, 23, 17}, {10, 5, 92, 68}, {0.9f, 1, 1, 1}},
    {"TranslucentFaded", true, {2, 0, 19, 17}, {12.4f, 6.6f, 57.1f, 80.2f}, {1, 1, 1, 0.5f}},
    // SDL's 1:1 blend rounds partly transparent pixels its own way: no picture.
    {"TranslucentUntinted", true, {0, 0, 23, 17}, {10, 5, 92, 68}, kWhite, false, 0, false},
    // SDL flips through a picture of its own, blending it 1:1: a picture even unscaled.
    {"Flipped", false, {0, 0, 23, 17}, {10, 5, 92, 68}, kWhite, true},
    {"FlippedUnscaled", false, {3, 2, 12, 9}, {40.6f, 20.2f, 12, 9}, kWhite, true},
    {"FlippedTranslucentUntinted", true, {2, 0, 19, 17}, {12.4f, 6.6f, 57.1f, 80.2f}, kWhite, true},
    {"FlippedBothWays", false, {1, 1, 20, 15}, {5.5f, 5, 150, 41}, kWhite, true, 0, true, true},
    {"FlippedFaded", false, {0, 0, 23, 17}, {10, 5, 92, 68}, {1, 0.5f, 1, 0.6f}, true},
    {"Turned", false, {0, 0, 23, 17}, {30, 10, 46, 34}, kWhite, false, 30, false},
    // Cut by the screen's edge: the copy is clipped first, then pictured whole.
    {"CutByTheEdge", false, {0, 0, 23, 17}, {120.5f, -20.25f, 92, 68}, kWhite},
    // 1:1 copies are cheap already.
    {"Unscaled", false, {0, 0, 23, 17}, {10, 5, 23, 17}, kWhite, false, 0, false},
};

INSTANTIATE_TEST_SUITE_P(Copies, ScaledCopyCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CopyCase>& info) { return info.param.name; });

TEST_F(ScaledCopyPictures, OpaqueTexturesAreStretchedFromTheirTwinWithTheSamePixels) {
    // An opaque texture is copied without blending: from its twin in the screen's
    // format, from the first copy on, wherever it lies and whatever its size.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 9, 7, 32, SDL_PIXELFORMAT_RGBA32);
    for (int i = 0; i < 9 * 7; ++i)
        static_cast<Uint32*>(s->pixels)[i] = SDL_MapRGBA(s->format, Uint8(i * 29), Uint8(i * 7), Uint8(200 - i), 255);
    auto texture = Texture::FromSurface(s);
    const SDL_FRect sizes[] = {{0, 0, 36, 28}, {3.5f, 2.25f, 100.6f, 61.3f}, {150.2f, 80.7f, 5.3f, 3.9f},
                               {-30.4f, 70.1f, 77.7f, 50}};
    for (const SDL_FRect& dst : sizes) {
        auto plainDraw = [&] {
            // The same copy straight from the texture: a tint of (255, 255, 255) keeps every pixel.
            SDL_Texture* tex = texture->Bind(graphics->life());
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
            SDL_SetTextureColorMod(tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex, 255);
            SDL_Rect src{1, 1, 7, 5};
            SDL_FRect d = dst;
            ASSERT_TRUE(ScreenClip::ClipToScreen(src, d, kW, kH, false, false));  // as Graphics clips it
            SDL_RenderCopyF(graphics->renderer(), tex, &src, &d);
        };
        SDL_Surface* want = Frame(plainDraw);
        SDL_Surface* twinned = Frame([&] { graphics->DrawTexture(*texture, {1, 1, 7, 5}, dst); });
        ASSERT_TRUE(want && twinned);
        EXPECT_EQ(Differences(want, twinned), 0) << dst.x << ", " << dst.y << ": " << dst.w << " x " << dst.h;
        SDL_FreeSurface(want);
        SDL_FreeSurface(twinned);
    }
    EXPECT_EQ(graphics->scaledCopies().twins(), 1u);
    EXPECT_EQ(graphics->scaledCopies().pictures(), 0u);
    EXPECT_EQ(graphics->scaledCopies().bytes(), 9u * 7u * 4u);
}

TEST_F(ScaledCopyPictures, SlicedPanelsGiveTheSamePixels) {
    // Nine pieces, each stretched its own way (the centre both ways, at a fraction).
    auto sprite = Sprite::Make(Pattern(23, 17, false), {0.5f, 0.5f});
    sprite->border = {5, 4, 6, 3};
    SpriteDrawOptions o;
    o.mode = SpriteDrawMode::Sliced;
    o.borderScale = 3;
    auto draw = [&] { graphics->DrawSprite(*sprite, SDL_FRect{4.4f, 2.7f, 141.3f, 77.9f}, o); };
    SDL_Surface* stretched = Frame(draw);
    SDL_Surface* pictured = Frame(draw);
    ASSERT_TRUE(stretched && pictured);
    EXPECT_EQ(Differences(stretched, pictured), 0);
    EXPECT_EQ(graphics->scaledCopies().pictures(), 9u);
    SDL_FreeSurface(stretched);
    SDL_FreeSurface(pictured);
}

TEST_F(ScaledCopyPictures, ATextureGivenNewPixelsIsNeverDrawnFromTheOldPicture) {
    auto texture = Pattern(23, 17, false);
    SDL_FRect dst{10, 5, 92, 68};
    auto draw = [&] { graphics->DrawTexture(*texture, {0, 0, 23, 17}, dst); };
    SDL_FreeSurface(Frame(draw));
    SDL_FreeSurface(Frame(draw));
    ASSERT_EQ(graphics->scaledCopies().pictures(), 1u);
    // New pixels of the same size (a label given new words): the next copy shows them.
    auto fresh = Pattern(23, 17, false, 101);
    texture->Replace(SDL_ConvertSurfaceFormat(fresh->surface(), SDL_PIXELFORMAT_RGBA32, 0));
    SDL_Surface* after = Frame(draw);
    // What a renderer that never saw the old pixels draws.
    auto elsewhere = test::MakeRenderEngine(kW, kH);
    Graphics* other = elsewhere->Service<Graphics>();
    auto newPixels = Pattern(23, 17, false, 101);
    other->DrawTexture(*backdrop, {0, 0, kW, kH}, SDL_FRect{0, 0, kW, kH});
    other->DrawTexture(*newPixels, {0, 0, 23, 17}, dst);
    SDL_Surface* want = other->ReadPixels();
    ASSERT_TRUE(after && want);
    EXPECT_EQ(Differences(after, want), 0);
    SDL_FreeSurface(after);
    SDL_FreeSurface(want);
}

TEST_F(ScaledCopyPictures, UnusedPicturesGoAndTheBudgetHolds) {
    auto texture = Pattern(23, 17, false);
    auto draw = [&](float w) { return [&, w] { graphics->DrawTexture(*texture, {0, 0, 23, 17}, SDL_FRect{0, 0, w, 40}); }; };
    SDL_FreeSurface(Frame(draw(50)));
    SDL_FreeSurface(Frame(draw(50)));
    ASSERT_EQ(graphics->scaledCopies().pictures(), 1u);
    EXPECT_EQ(graphics->scaledCopies().bytes(), 50u * 40u * 4u);
    EXPECT_EQ(graphics->scaledCopies().budget(), size_t(kW) * kH * 4 * 2);
    // Not drawn for a while: gone, and its bytes with it.
    engine->Advance(int(ScaledCopies::kKeepFrames) + 31);
    EXPECT_EQ(graphics->scaledCopies().pictures(), 0u);
    EXPECT_EQ(graphics->scaledCopies().bytes(), 0u);
    // Copies of many sizes at once: pictures up to the budget, the rest stretched, all right.
    std::vector<float> widths;
    for (int i = 0; i < 40; ++i) widths.push_back(100.f + float(i));
    auto all = [&] {
        for (float w : widths) graphics->DrawTexture(*texture, {0, 0, 23, 17}, SDL_FRect{0, 0, w, 90});
    };
    SDL_Surface* stretched = Frame(all);
    SDL_Surface* pictured = Frame(all);
    ASSERT_TRUE(stretched && pictured);
    EXPECT_EQ(Differences(stretched, pictured), 0);
    EXPECT_GT(graphics->scaledCopies().pictures(), 0u);
    EXPECT_LT(graphics->scaledCopies().pictures(), widths.size());
    EXPECT_LE(graphics->scaledCopies().bytes(), graphics->scaledCopies().budget());
    SDL_FreeSurface(stretched);
    SDL_FreeSurface(pictured);
}

TEST_F(ScaledCopyPictures, ANewRendererAndANewSceneStartAfresh) {
    auto texture = Pattern(23, 17, false);
    auto draw = [&] { graphics->DrawTexture(*texture, {0, 0, 23, 17}, SDL_FRect{10, 5, 92, 68}); };
    SDL_Surface* before = Frame(draw);
    SDL_FreeSurface(Frame(draw));
    ASSERT_EQ(graphics->scaledCopies().pictures(), 1u);
    // The renderer's textures die with it; the pictures are made again under the new one.
    ASSERT_TRUE(graphics->ResizeHeadless(kW, kH));
    SDL_FreeSurface(Frame(draw));
    SDL_Surface* after = Frame(draw);
    ASSERT_TRUE(before && after);
    EXPECT_EQ(Differences(before, after), 0);
    EXPECT_EQ(graphics->scaledCopies().pictures(), 1u);
    graphics->SceneLoaded(engine->NewEmptyScene());  // as a scene load tells the services
    EXPECT_EQ(graphics->scaledCopies().pictures(), 0u);
    SDL_FreeSurface(before);
    SDL_FreeSurface(after);
}

} // namespace
} // namespace ct
