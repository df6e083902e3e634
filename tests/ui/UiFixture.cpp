/*
 * Builds a headless engine with one empty scene for each interface test and offers short helpers
 * to fill that scene. Open has to run first, since the helpers create their objects through the
 * scene it sets. Box, Paint and MakeButton build on Element, and button events reach the test's
 * log through the probe object. Shoot advances the engine by one frame and keeps the captured
 * surface until TearDown, so tests read pixels from it without owning it.
 */
#include "ui/UiFixture.h"

#include "platform/render/Components.h"
#include "platform/render/InstallRender.h"
#include "platform/ui/Components.h"
#include "support/TestEngine.h"

namespace ct::test {

std::vector<std::string>* UiProbe::log = nullptr;

void UiFixture::TearDown() {
    for (SDL_Surface* s : shots_) SDL_FreeSurface(s);
    shots_.clear();
    engine.reset();
    // The static pointer refers to this fixture's own log, which dies with the test, so it must
    // not outlive it.
    UiProbe::log = nullptr;
}

void UiFixture::Open(int width, int height) {
    // A test may call Open more than once; the previous engine goes first, and scene, ui, graphics
    // and probe are then set anew.
    engine.reset();
    engine = MakeBareEngine();
    RegisterRenderComponents(engine->types());
    RegisterUIComponents(engine->types());
    engine->types().Register<UiProbe>("UiProbe");
    GraphicsOptions o;
    o.headless = true;
    o.width = width;
    o.height = height;
    std::string error;
    ASSERT_TRUE(InstallRender(*engine, o, &error)) << error;
    InstallUI(*engine);
    graphics = engine->Service<Graphics>();
    scene = &engine->NewEmptyScene("UiTest");
    ui = scene->System<UISystem>();
    ASSERT_NE(ui, nullptr);
    UiProbe::log = &log;
    probe = &scene->CreateObject("Probe");
    probe->AddComponent<UiProbe>();
}

GameObject& UiFixture::MakeCanvas(const std::string& name, float match) {
    GameObject& o = scene->CreateObject(name);
    o.AddComponent<RectTransform>();
    o.AddComponent<Canvas>();
    CanvasScaler* s = o.AddComponent<CanvasScaler>();
    s->referenceResolution = {800, 600};
    s->matchWidthOrHeight = match;
    return o;
}

GameObject& UiFixture::Element(const std::string& name, GameObject& parent, Vector2 anchorMin, Vector2 anchorMax,
                               Vector2 pivot, Vector2 position, Vector2 size) {
    GameObject& o = scene->CreateObject(name, &parent.transform());
    RectTransform* rt = o.AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return o;
}

GameObject& UiFixture::Box(const std::string& name, GameObject& parent, Rect r) {
    // With anchors and pivot all at zero, position is the lower-left corner and sizeDelta is the
    // full size.
    return Element(name, parent, {0, 0}, {0, 0}, {0, 0}, {r.x, r.y}, {r.width, r.height});
}

Image& UiFixture::Paint(GameObject& o, Color c) {
    Image* i = o.AddComponent<Image>();
    i->color = c;
    return *i;
}

Button& UiFixture::MakeButton(const std::string& name, GameObject& parent, Rect r) {
    GameObject& o = Box(name, parent, r);
    Image& img = Paint(o, {0.8f, 0.8f, 0.8f, 1});
    Button* b = o.AddComponent<Button>();
    b->targetGraphic = &img;
    b->onPointerDown.Add(probe, "UiProbe", "Note", name + " down");
    b->onPointerUp.Add(probe, "UiProbe", "Note", name + " up");
    b->onClick.Add(probe, "UiProbe", "Note", name + " click");
    return *b;
}

SDL_Surface* UiFixture::Shoot() {
    engine->Frame(1.f / 60.f);
    SDL_Surface* s = graphics->CaptureFrame();
    // ASSERT_NE needs a function returning void, so a failed capture is reported here and null is
    // passed on; PixelAt accepts null.
    EXPECT_NE(s, nullptr);
    if (s) shots_.push_back(s);
    return s;
}

Px PixelAt(SDL_Surface* s, int x, int y) {
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return {};
    // Rows are stepped by pitch in bytes, since a surface row may be padded beyond its width times
    // 4.
    const Uint8* p = static_cast<const Uint8*>(s->pixels) + size_t(y) * size_t(s->pitch) + size_t(x) * 4;
    return {p[0], p[1], p[2]};
}

} // namespace ct::test
