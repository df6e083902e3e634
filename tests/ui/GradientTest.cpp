// Gradients: blended and stepped evaluation, unsorted and missing keys, and
// reading them as component fields.
#include <gtest/gtest.h>

#include "platform/core/Reflection.h"
#include "platform/core/RuntimeContext.h"
#include "platform/ui/Gradient.h"
#include "ui/UiFixture.h"

namespace ct {
namespace {

// Sorted by time, the colours run red at 0, green at 0.5 and blue at 1, while alpha falls from 1
// to 0. Evaluate has to cope with the stored order.
Gradient RedGreenBlue(GradientMode mode) {
    Gradient g;
    // Out of order on purpose.
    g.colorKeys = {{{0, 0, 1, 1}, 1}, {{1, 0, 0, 1}, 0}, {{0, 1, 0, 1}, 0.5f}};
    g.alphaKeys = {{1, 0}, {0, 1}};
    g.mode = mode;
    return g;
}

void ExpectColor(Color got, Color want, const std::string& what) {
    EXPECT_NEAR(got.r, want.r, 1e-5f) << what;
    EXPECT_NEAR(got.g, want.g, 1e-5f) << what;
    EXPECT_NEAR(got.b, want.b, 1e-5f) << what;
    EXPECT_NEAR(got.a, want.a, 1e-5f) << what;
}

TEST(GradientEvaluate, BlendAndFixedTable) {
    struct Row {
        GradientMode mode;
        float t;
        Color want;
    };
    const GradientMode B = GradientMode::Blend, F = GradientMode::Fixed;
    // Blend at 0.25 is halfway from red to green, so (0.5, 0.5, 0), with alpha 1 - 0.25 = 0.75.
    // Times outside 0..1 take the end values. Fixed takes the first key at or after the time: 0.25
    // and 0.5 both give green, 0.6 gives blue. Alpha follows the same rule on its own keys, so it
    // is already 0 at 0.25.
    const Row rows[] = {
        {B, -0.5f, {1, 0, 0, 1}},        {B, 0, {1, 0, 0, 1}},      {B, 0.25f, {0.5f, 0.5f, 0, 0.75f}},
        {B, 0.5f, {0, 1, 0, 0.5f}},      {B, 0.75f, {0, 0.5f, 0.5f, 0.25f}}, {B, 1, {0, 0, 1, 0}},
        {B, 3, {0, 0, 1, 0}},            {F, 0, {1, 0, 0, 1}},      {F, 0.25f, {0, 1, 0, 0}},
        {F, 0.5f, {0, 1, 0, 0}},         {F, 0.6f, {0, 0, 1, 0}},   {F, 1, {0, 0, 1, 0}},
    };
    for (const Row& r : rows) {
        std::string what = std::string(r.mode == B ? "blend" : "fixed") + " at " + std::to_string(r.t);
        ExpectColor(RedGreenBlue(r.mode).Evaluate(r.t), r.want, what);
    }
}

// Without keys the result is opaque white. A single colour key applies at every time tested, and
// with no alpha keys alpha is 1.
TEST(GradientEvaluate, MissingAndSingleKeys) {
    Gradient empty;
    ExpectColor(empty.Evaluate(0.3f), {1, 1, 1, 1}, "no keys");
    Gradient one;
    one.colorKeys = {{{0.2f, 0.4f, 0.6f, 1}, 0.7f}};
    ExpectColor(one.Evaluate(0), {0.2f, 0.4f, 0.6f, 1}, "one key before it");
    ExpectColor(one.Evaluate(1), {0.2f, 0.4f, 0.6f, 1}, "one key after it");
}

class GradientHolder : public Behaviour {
public:
    Gradient gradient;
    // Exposes the gradient by name, which lets the test below find it and go through its get and
    // set.
    static void Reflect(TypeBuilder<GradientHolder>& t) { t.Field("gradient", &GradientHolder::gradient); }
};

using test::UiFixture;

TEST_F(UiFixture, GradientIsAComponentFieldAndBadValuesSaySo) {
    Open(100, 100);
    engine->types().Register<GradientHolder>("GradientHolder");
    GradientHolder* h = scene->CreateObject("Bar").AddComponent<GradientHolder>();
    const FieldInfo* f = engine->types().Find("GradientHolder")->FindField("gradient");
    ASSERT_NE(f, nullptr);
    RuntimeReadContext ctx(*scene);
    // The green channel 255 reads as 1, so halfway between the two keys is (0.5, 0.5, 0). The
    // single alpha key keeps alpha at 1.
    f->set(*h, Json::parse(R"({"colorKeys": [{"color": [1, 0, 0], "time": 0}, {"color": [0, 255, 0], "time": 1}],
                              "alphaKeys": [{"alpha": 1, "time": 0}], "mode": "Blend"})"),
           ctx);
    ExpectColor(h->gradient.Evaluate(0.5f), {0.5f, 0.5f, 0, 1}, "read from data");  // 0..255 channels work too

    RuntimeWriteContext w;
    Json written = f->get(*h, w);
    EXPECT_EQ(written["mode"], "Blend");
    EXPECT_EQ(written["colorKeys"].size(), 2u);

    // Copied before the bad input, to compare against after each rejected set.
    const std::vector<GradientColorKey> before = h->gradient.colorKeys;
    struct Bad {
        const char* json;
        const char* says;
    };
    // Each row pairs a faulty value with text its error must contain. The first expects the path
    // down to the failing element, not just the field.
    const Bad bad[] = {
        {R"({"colorKeys": [{"color": "red", "time": 0}]})", "colorKeys: element 0: color"},
        {R"({"mode": "Smooth"})", "unknown value \"Smooth\" (one of Blend, Fixed)"},
        {R"({"mode": 7})", "unknown gradient mode 7"},
        {R"({"colourKeys": []})", "no such field \"colourKeys\""},
        {R"([1, 2])", "expected an object"},
    };
    for (const Bad& b : bad) {
        try {
            f->set(*h, Json::parse(b.json), ctx);
            // Reached only if set did not throw. The failure is not fatal, so the remaining rows
            // still run.
            ADD_FAILURE() << b.json << " was accepted";
        } catch (const FieldError& e) {
            EXPECT_NE(std::string(e.what()).find(b.says), std::string::npos) << e.what();
        }
        // A rejected value must leave the gradient as it was: still two colour keys, still Blend.
        EXPECT_EQ(h->gradient.colorKeys.size(), before.size()) << b.json;
        EXPECT_EQ(h->gradient.mode, GradientMode::Blend) << b.json;
    }
}

} // namespace
} // namespace ct
