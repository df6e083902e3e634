/*
 * Lets a component reach its object, scene and engine, always through object_, which must be set
 * before these are called.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace ct {

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
Scene& Component::scene() const { return object_->scene(); }
Engine& Component::engine() const { return object_->scene().engine(); }

bool Component::IsLive() const {
    return created_ && IsEnabled() && object_->activeInHierarchy() && !object_->destroyed();
}

// Runs when a subclass has no override, and marks that hook as lacking in lacks_.
void Component::OnFrame() { lacks_ |= kFrameHook; }
void Component::OnPhysicsStep() { lacks_ |= kPhysicsStepHook; }

const TypeInfo* Component::Type() const { return engine().types().Find(*this); }

} // namespace ct
