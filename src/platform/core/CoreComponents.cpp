/*
 * Registers Behaviour with one bool property, read straight from the field but written through
 * SetEnabled, so switching by name takes the setter's path.
 */
#include "platform/core/CoreComponents.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Reflection.h"

namespace ct {

void RegisterCoreComponents(TypeRegistry& types) {
    TypeInfo& behaviour = types.Register<Behaviour>("Behaviour");
    TypeBuilder<Behaviour>(behaviour).Property<bool>(
        "enabled", [](const Behaviour& b) { return b.enabled; }, [](Behaviour& b, bool on) { b.SetEnabled(on); });
}

} // namespace ct
