#pragma once
// A headless engine with render and interface layers, and builders for small
// interfaces made in code.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/render/Graphics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace ct::test {

/// Writes what event lists call into a shared log ("Note" with a text, "Value" with a number).
class UiProbe : public Behaviour {
public:
    static std::vector<std::string>* log;
    void Note(const std::string& s) { if (log) log->push_back(s); }
    void Value(float v) { if (log) log->push_back("value " + std::to_string(v)); }
    static void Reflect(TypeBuilder<UiProbe>& t) { t.Operation("Note", &UiProbe::Note).Operation("Value", &UiProbe::Value); }
};

/// Records every pointer event it gets as "<object>:<event>#<pointer>".
class PointerRecorder : public Behaviour,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler,
                        public IPointerEnterHandler,
                        public IPointerExitHandler {
public:
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(PointerEventData& e) override { Put("down", e); }
    void OnPointerUp(PointerEventData& e) override { Put("up", e); }
    void OnPointerClick(PointerEventData& e) override { Put("click", e); }
    void OnPointerEnter(PointerEventData& e) override { Put("enter", e); }
    void OnPointerExit(PointerEventData& e) override { Put("exit", e); }

private:
    void Put(const char* what, const PointerEventData& e) {
        if (log) log->push_back(gameObject().name + ":" + what + "#" + std::to_string(e.pointerId));
    }
};

class UiFixture : public ::testing::Test {
protected:
    void TearDown() override;

    /// A fresh engine and empty scene with a headless screen of w x h pixels.
    void Open(int width = 800, int height = 600);
    /// A root overlay canvas (with a RectTransform) scaled by a CanvasScaler
    /// of reference 800 x 600 and weighting `match`.
    GameObject& MakeCanvas(const std::string& name, float match = 0);
    /// An element with a RectTransform below `parent`.
    GameObject& Element(const std::string& name, GameObject& parent, Vector2 anchorMin, Vector2 anchorMax,
                        Vector2 pivot, Vector2 position, Vector2 size);
    /// An element anchored and pivoted at the parent's lower-left corner: canvas rect (x, y, w, h)
    /// when the parent is the canvas.
    GameObject& Box(const std::string& name, GameObject& parent, Rect r);
    Image& Paint(GameObject& o, Color c);
    /// A button with an image, its events noted into the probe log as "<name> down" etc.
    Button& MakeButton(const std::string& name, GameObject& parent, Rect r);
    /// Renders one frame and returns it (RGBA32, freed by the fixture).
    SDL_Surface* Shoot();

    std::unique_ptr<Engine> engine;
    Scene* scene = nullptr;
    UISystem* ui = nullptr;
    Graphics* graphics = nullptr;
    GameObject* probe = nullptr;
    std::vector<std::string> log;

private:
    std::vector<SDL_Surface*> shots_;
};

/// A pixel of an RGBA32 surface, channels 0..255 ({-1, ...} outside).
struct Px {
    int r = -1, g = -1, b = -1;
};
Px PixelAt(SDL_Surface* s, int x, int y);

} // namespace ct::test
