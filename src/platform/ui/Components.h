#pragma once
// The interface layer's tables. main (through app/Registration) and the tests
// call them; nothing registers itself.
namespace ct {

class TypeRegistry;
class AssetDatabase;
class Engine;

/// RectTransform, Canvas, CanvasScaler, CanvasGroup, Graphic, Image, Text,
/// Selectable, Button, Slider, KeyBinding: fields and operations by name.
void RegisterUIComponents(TypeRegistry& types);
/// The Font loader (".ttf", ".otf").
void RegisterUIAssets(AssetDatabase& assets);
/// The input pump (InputService, unless one is there) and a UISystem for
/// every scene loaded from now on; registers the UI assets too. Install after
/// Graphics so that input can read the screen size.
void InstallUI(Engine& engine);

} // namespace ct
