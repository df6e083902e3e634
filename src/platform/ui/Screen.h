#pragma once
// Screen: the size of the drawing area and its safe area, in pixels.
//
// Both come from the Graphics service; an engine without one (bare tests,
// tools) reports a 1280 x 720 screen that is safe everywhere. The safe area
// leaves out notches and rounded corners (simulated on the desktop through
// GraphicsOptions::safeInsets) and is a Rect with its lower-left corner at
// (x, y), y up, like the pointer positions.
#include "platform/core/Math.h"
#include "platform/ui/Rect.h"

namespace ct {

class Engine;

class Screen {
public:
    static constexpr Vector2 kDefaultSize{1280, 720};

    static Vector2 Size(const Engine& engine);
    static Rect SafeArea(const Engine& engine);
};

} // namespace ct
