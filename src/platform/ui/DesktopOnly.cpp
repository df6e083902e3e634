/*
 * Switches its object off at creation on Android and iOS, unless told otherwise.
 */
#include "platform/ui/DesktopOnly.h"

#include <SDL.h>

#include <cstring>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

namespace ct {

void DesktopOnly::Reflect(TypeBuilder<DesktopOnly>& t) { t.Field("showOnPhones", &DesktopOnly::showOnPhones); }

bool DesktopOnly::IsDesktop() {
    const char* platform = SDL_GetPlatform();
    return std::strcmp(platform, "Android") != 0 && std::strcmp(platform, "iOS") != 0;
}

void DesktopOnly::OnCreate() {
    // Changing showOnPhones later has no effect, as nothing here tests it again.
    if (!IsDesktop() && !showOnPhones) gameObject().SetActive(false);
}

} // namespace ct
