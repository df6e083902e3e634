// Fitting to the safe area and choosing the scaler's weighting by the screen's shape.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Graphics.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "presentation/SafeArea.h"
#include "support/TestEngine.h"

namespace ct {
namespace {

// Each row builds a fresh headless engine with its own screen size and insets, places a canvas
// with a scaler and a child with a rect and the fitter, and runs one frame. The anchors must then
// be the insets as fractions of the screen, and the scaler's weight must be 0 when width / height
// is below 1.77.
TEST(SafeAreaTest, AnchorsFollowTheSafeAreaAndNarrowScreensMatchWidth) {
    struct Row {
        int width, height;
        // Given in the rows as left, right, top, bottom: {80, 80, 0, 40} on 1280 x 720 leaves x
        // from 80 to 1280 - 80 = 1200, and y from 40 up to the full height.
        ScreenInsets insets;
        Vector2 wantMin, wantMax;
        float wantWeight;
    };
    const Row rows[] = {
        {1920, 1080, {}, {0, 0}, {1, 1}, 0.7f},  // 1.777... is not below 1.77
        {1600, 1200, {}, {0, 0}, {1, 1}, 0},
        {1280, 720, {80, 80, 0, 40}, {80.f / 1280, 40.f / 720}, {1200.f / 1280, 1}, 0.7f},
        {2400, 1080, {0, 100, 30, 0}, {0, 0}, {2300.f / 2400, 1050.f / 1080}, 0.7f},
        {1024, 768, {10, 10, 10, 10}, {10.f / 1024, 10.f / 768}, {1014.f / 1024, 758.f / 768}, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.width << " x " << r.height);
        std::unique_ptr<Engine> engine = test::MakeBareEngine();
        GraphicsOptions options;
        options.headless = true;
        options.width = r.width;
        options.height = r.height;
        options.safeInsets = r.insets;
        auto graphics = std::make_unique<Graphics>(options);
        ASSERT_TRUE(graphics->ok()) << graphics->error();
        engine->AddService(std::move(graphics));

        Scene& scene = engine->NewEmptyScene();
        GameObject& canvas = scene.CreateObject("Canvas");
        auto* scaler = canvas.AddComponent<CanvasScaler>();
        // Starts at the weight the wide rows expect, so those show it ending unchanged, while 1600
        // x 1200 (1.333) has to bring it to 0.
        scaler->matchWidthOrHeight = 0.7f;
        GameObject& area = scene.CreateObject("Safe", &canvas.transform());
        auto* rect = area.AddComponent<RectTransform>();
        rect->anchoredPosition = {3, 4};
        auto* fit = area.AddComponent<SafeArea>();
        fit->canvS = scaler;

        // The width is logged during the frame, so the capture has to begin before it.
        Log::BeginCapture();
        engine->Frame(1.f / 60.f);
        Log::EndCapture();

        EXPECT_EQ(fit->rectTransform.get(), rect);
        EXPECT_NEAR(rect->anchorMin.x, r.wantMin.x, 1e-6f);
        EXPECT_NEAR(rect->anchorMin.y, r.wantMin.y, 1e-6f);
        EXPECT_NEAR(rect->anchorMax.x, r.wantMax.x, 1e-6f);
        EXPECT_NEAR(rect->anchorMax.y, r.wantMax.y, 1e-6f);
        EXPECT_EQ(rect->anchoredPosition, (Vector2{3, 4})) << "offsets are left alone";
        EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, r.wantWeight);
        EXPECT_TRUE(Log::CapturedContains(std::to_string(r.width))) << "the screen width goes to the log";
    }
}

} // namespace
} // namespace ct
