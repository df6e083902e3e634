#pragma once
// Transform: where an object is. Every GameObject has exactly one, created with it.
//
// Positions are world units (16 art pixels to the unit); z is 0 for everything the
// game moves. A parent's position, rotation and scale apply to its children. A turn
// of 180 degrees about the vertical (y) axis mirrors an object: its sprites draw
// flipped, child positions and collider offsets mirror in x, and Right() points to -x.
//
// Changing a transform whose object (or an ancestor) carries a rigid body moves the
// body there before the next physics step, keeping its velocity.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace ct {

enum class Space { Self, World };

class Transform : public Component {
public:
    // Local values, relative to the parent.
    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion q);
    void SetLocalScale(Vector3 s);

    // World values.
    Vector3 position() const;
    Quaternion rotation() const;
    /// The product of all scales up the chain (no shear).
    Vector3 lossyScale() const;
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);

    /// The object's own x axis in world space; (-1, 0, 0) when turned about y.
    Vector3 Right() const;
    Vector3 Up() const;
    /// True when the world x axis points left: the object draws mirrored.
    bool IsMirrored() const;

    /// Rotates by Euler angles (degrees), about the object's own axes or the world's.
    void Rotate(Vector3 euler, Space space = Space::Self);
    /// Moves by `v` world units along the object's own axes (its rotation, not its scale) or the world's.
    void Translate(Vector3 v, Space space = Space::Self);

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    Transform* parent() const { return parent_; }
    /// Re-parents; with `worldPositionStays` the world pose is kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return int(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(size_t(i)); }
    /// Direct child by name, or a path "a/b/c" of child names; null when absent.
    Transform* Find(const std::string& path) const;
    /// The top-most ancestor (this transform when it has no parent).
    Transform& Root();
    bool IsChildOf(const Transform& ancestor) const;

    /// Raised on every change of this transform's own local values. Physics uses
    /// it to tell code moves from its own write-backs.
    uint64_t version() const { return version_; }

    ~Transform() override;

private:
    void DetachFromParent();
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint64_t version_ = 0;
};

} // namespace ct
