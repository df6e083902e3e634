#pragma once
// CanvasObject: the level interface's access point, on the level's canvas.
// The character's health reaches the health bar through it, and the death
// sequence the scene-exit overlay.
//
// CO is set on creation, so it is in place before any start hook of the
// level (the character takes its bar on start). The next scene's instance
// replaces it; nothing clears it, so code outside a level must not read it.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace ct {

template <class T> class TypeBuilder;
class HealthBar;

class CanvasObject : public Behaviour {
public:
    /// The instance of the scene now loaded. Set on creation; never cleared.
    static CanvasObject* CO;
    /// The access point forgets a destroyed instance (a scene without one must not reach a freed one).
    ~CanvasObject() override;

    /// The level's health bar.
    Ref<HealthBar> healthBar;
    /// The overlay shown before the level reloads after a death.
    Ref<GameObject> transitionON;

    void OnCreate() override;

    static void Reflect(TypeBuilder<CanvasObject>& t);
};

} // namespace ct
