#pragma once
// Component: a piece of behaviour or data attached to a GameObject.
//
// The object owns its components. Every hook below is optional; the engine calls
// them on the main loop (see Engine.h for the order within a frame):
//
//   OnCreate   once, when the object first becomes active in the hierarchy: with
//              its scene (every OnCreate of a scene load runs before any OnStart),
//              at spawn, or later when a hidden object is first shown. It runs for
//              a disabled Behaviour too, like the object's own coming into being.
//   OnStart    once, before the component's first OnFrame or OnPhysicsStep, and
//              only while it is enabled and its object active.
//   OnEnable / OnDisable  when a Behaviour or its object is switched on or off
//              after creation.
//   OnFrame    every rendered frame (Time::DeltaTime() is the scaled frame time).
//   OnPhysicsStep  every 0.02 s physics step, before Box2D steps.
//   OnTriggerEnter/Exit, OnCollisionEnter/Exit  contact events, delivered after
//              the physics step that found them; changing bodies here is safe.
//   OnRemove   when the object is freed (end of the frame it was destroyed in, or
//              a scene change). The only hook a disabled component still gets;
//              a component that was never created (hidden all along) gets none.
//
// A disabled Behaviour, or any component on an inactive object, gets no hook
// calls but OnCreate (see above) and OnRemove.
//
// The default OnFrame and OnPhysicsStep mark the component as one without that
// hook, so the scene's walks pass it by from then on: an override never calls them.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace ct {

class GameObject;
class Transform;
class Scene;
class Engine;
class Collider2D;
struct Collision2D;
struct TypeInfo;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;
    Scene& scene() const;
    Engine& engine() const;

    /// Behaviours can be switched off; plain components are always enabled.
    virtual bool IsEnabled() const { return true; }
    /// True when the engine would call this component's hooks now.
    bool IsLive() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    /// The registered type, or null for a class that was never registered.
    const TypeInfo* Type() const;

    // Lifecycle hooks.
    virtual void OnCreate() {}
    virtual void OnStart() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnFrame();
    virtual void OnPhysicsStep();
    virtual void OnTriggerEnter(Collider2D&) {}
    virtual void OnTriggerExit(Collider2D&) {}
    virtual void OnCollisionEnter(const Collision2D&) {}
    virtual void OnCollisionExit(const Collision2D&) {}
    virtual void OnRemove() {}

    /// The hooks the scene calls every frame or step, as bits.
    enum Hook : uint8_t { kFrameHook = 1, kPhysicsStepHook = 2 };

    /// Engine bookkeeping; game code does not call these.
    /// True once the component's `hook` turned out to be the empty default.
    bool LacksHook(Hook hook) const { return (lacks_ & hook) != 0; }
    bool created() const { return created_; }
    bool started() const { return started_; }
    void Attach(GameObject* owner) { object_ = owner; }
    void MarkCreated() { created_ = true; }
    void MarkStarted() { started_ = true; }

private:
    GameObject* object_ = nullptr;
    bool created_ = false;
    bool started_ = false;
    uint8_t lacks_ = 0;  // Hook bits
};

} // namespace ct

#include "platform/core/GameObject.h"

namespace ct {
template <class T> T* Component::GetComponent() const { return object_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return object_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return object_->GetComponentInParent<T>(); }
} // namespace ct
