/*
 * Turns several bound keys into one combined press of the object's own pointer handlers. KeyDown
 * collects held names in held_ and sends pointer down only for the first; KeyUp removes them and
 * sends up, then click, once the list is empty. OnDisable clears the list, so a later KeyUp finds
 * nothing and sends nothing.
 */
#include "platform/ui/KeyBinding.h"

#include <algorithm>
#include <strings.h>

#include "platform/core/Reflection.h"
#include "platform/ui/EventDispatch.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"

namespace ct {

namespace {

bool SameName(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

} // namespace

bool KeyBinding::Binds(const std::string& name) const {
    return std::any_of(keys.begin(), keys.end(), [&](const std::string& k) { return SameName(k, name); });
}

void KeyBinding::KeyDown(const std::string& name, int pointerId) {
    if (!IsLive() || !Binds(name)) return;
    for (const std::string& h : held_)
        if (SameName(h, name)) return;  // auto-repeat, or the same key twice
    held_.push_back(name);
    if (held_.size() > 1) return;
    PointerEventData e;
    e.pointerId = pointerId;
    if (const RectTransform* rt = GetComponent<RectTransform>()) rt->ScreenCenter(e.position);
    e.pressPosition = e.position;
    ui::Execute<IPointerDownHandler>(&gameObject(), [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
}

void KeyBinding::KeyUp(const std::string& name, int pointerId) {
    auto it = std::find_if(held_.begin(), held_.end(), [&](const std::string& h) { return SameName(h, name); });
    if (it == held_.end()) return;
    // Removed before IsLive is checked, because a name left behind would make its next KeyDown
    // look like a repeat.
    held_.erase(it);
    // With Left and A bound, pressing both gives one down; releasing Left sends nothing while A is
    // held, and releasing A then sends up and click.
    if (!held_.empty() || !IsLive()) return;
    PointerEventData e;
    e.pointerId = pointerId;
    if (const RectTransform* rt = GetComponent<RectTransform>()) rt->ScreenCenter(e.position);
    e.pressPosition = e.position;
    ui::Execute<IPointerUpHandler>(&gameObject(), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    ui::Execute<IPointerClickHandler>(&gameObject(), [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
}

void KeyBinding::Reflect(TypeBuilder<KeyBinding>& t) { t.Field("keys", &KeyBinding::keys); }

} // namespace ct
