#pragma once
// SafeArea: on start, fits its own interface rectangle to the screen's safe
// area (the part free of notches and rounded corners) and picks the canvas
// scaler's weighting from the screen's shape.
//
// Only the anchors are set (lower-left and upper-right corner of the safe
// area as fractions of the screen); the offsets stay as the scene has them,
// so zero offsets make the rectangle fill the safe area. On screens narrower
// than 1.77 : 1 (width / height) the scaler follows the width alone
// (weighting 0); wider screens keep the weighting the scene sets. The screen
// width in pixels goes to the log once per start.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/Rect.h"

namespace ct {

template <class T> class TypeBuilder;
class RectTransform;
class CanvasScaler;

class SafeArea : public Behaviour {
public:
    /// The component's own rectangle; taken on start.
    Ref<RectTransform> rectTransform;
    /// The safe area in screen pixels, lower-left corner at (x, y); read on start.
    Rect safeArea;
    /// Lower-left corner of the safe area: pixels, then a fraction of the screen.
    Vector2 minAnchor;
    /// Upper-right corner, likewise.
    Vector2 maxAnchor;
    /// The scaler of the interface canvas.
    Ref<CanvasScaler> canvS;

    void OnStart() override;

    static void Reflect(TypeBuilder<SafeArea>& t);
};

} // namespace ct
