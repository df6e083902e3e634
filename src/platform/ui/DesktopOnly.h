#pragma once
// DesktopOnly: hides its object on a phone or tablet, where no keyboard is
// expected. Put it on key hints beside on-screen buttons ("1", "Space").
//
// It decides once, on creation, from the platform the game was built for
// (Android and iOS are phones; everything else, headless runs included, is a
// desktop). `showOnPhones` true keeps the object everywhere.
#include "platform/core/Behaviour.h"

namespace ct {

template <class T> class TypeBuilder;

class DesktopOnly : public Behaviour {
public:
    bool showOnPhones = false;

    /// True on a platform with a keyboard at hand.
    static bool IsDesktop();

    void OnCreate() override;

    static void Reflect(TypeBuilder<DesktopOnly>& t);
};

} // namespace ct
