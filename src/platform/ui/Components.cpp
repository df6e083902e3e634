/*
 * Connects the interface layer to the engine: component types by name, the font loader, the input
 * service and a UI system per scene. The type table is filled separately, since InstallUI covers
 * just assets, input and the scene system.
 */
#include "platform/ui/Components.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/DesktopOnly.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputService.h"
#include "platform/ui/KeyBinding.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RowLayout.h"
#include "platform/ui/ShowOnPointer.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace ct {

void RegisterUIComponents(TypeRegistry& types) {
    types.Register<RectTransform>("RectTransform");
    types.Register<Canvas>("Canvas");
    types.Register<CanvasScaler>("CanvasScaler");
    types.Register<CanvasGroup>("CanvasGroup");
    // Graphic comes before Image and Text, which name it as their base; keep that order when
    // adding types.
    types.Register<Graphic>("Graphic");
    types.Register<Image>("Image", "Graphic");
    types.Register<Text>("Text", "Graphic");
    types.Register<Selectable>("Selectable");
    types.Register<Button>("Button", "Selectable");
    types.Register<Slider>("Slider", "Selectable");
    types.Register<KeyBinding>("KeyBinding");
    types.Register<DesktopOnly>("DesktopOnly", "Behaviour");
    types.Register<RowLayout>("RowLayout", "Behaviour");
    types.Register<ShowOnPointer>("ShowOnPointer", "Behaviour");
}

void RegisterUIAssets(AssetDatabase& assets) { RegisterFontLoader(assets); }

void InstallUI(Engine& engine) {
    RegisterUIAssets(engine.assets());
    // An InputService already present is kept, because two of them would each drain the same SDL
    // event queue.
    if (!engine.Service<InputService>()) engine.AddService(std::make_unique<InputService>());
    // The factory captures nothing, so each call builds a separate system bound to its own scene.
    engine.AddSceneSystem([](Scene& scene) { return std::make_unique<UISystem>(scene); });
}

} // namespace ct
