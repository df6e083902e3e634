#pragma once
// ObjectCopier: copies an object and its subtree through the reflection.
//
// Each copy gets the original's name, tag, layer, active flag, local transform
// and components with their enabled flag and every reflected field. References
// into the copied subtree point at the matching copies; all others keep their
// targets. Components of unregistered classes, or without a default
// constructor, cannot be copied: they are left out and logged. Unreflected
// fields keep their default values.
//
// The caller holds the scene in its building state (the copy's hooks must wait
// until it has been placed) and runs the creation hooks afterwards.
namespace ct {

class Scene;
class GameObject;

class ObjectCopier {
public:
    /// The copy of `original`'s subtree in `scene`, as a root object.
    static GameObject* Copy(Scene& scene, const GameObject& original);
};

} // namespace ct
