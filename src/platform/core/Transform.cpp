/*
 * Stores local position, rotation and scale, and works out world values on demand by recursing up
 * the parent chain, so nothing cached can go stale when an ancestor moves. World setters convert
 * into the parent's space and end in the local setters, which raise version_. SetParent and
 * DetachFromParent keep parent_ and the parent's children_ list in agreement.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace ct {

// Child links are cleared directly, because calling DetachFromParent on each child would erase
// from children_ while the loop walks it.
Transform::~Transform() {
    // The scene frees children before parents; anything left is detached here.
    for (Transform* c : children_) c->parent_ = nullptr;
    DetachFromParent();
}

void Transform::SetLocalPosition(Vector3 p) { localPosition_ = p; ++version_; }
void Transform::SetLocalRotation(Quaternion q) { localRotation_ = q.Normalized(); ++version_; }
void Transform::SetLocalScale(Vector3 s) { localScale_ = s; ++version_; }

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quaternion q) {
    // World rotation is parent * local, so the local part is the parent's inverse times q.
    SetLocalRotation(parent_ ? parent_->rotation().Inverse() * q : q);
}

Vector3 Transform::Right() const { return rotation() * Vector3{1, 0, 0}; }
Vector3 Transform::Up() const { return rotation() * Vector3{0, 1, 0}; }

bool Transform::IsMirrored() const {
    // Mirrored when the drawn x and y axes make a left-handed pair; reading the sign
    // of Right().x alone misjudges a quarter turn about z (x comes out at -4e-8).
    Vector3 s = lossyScale();
    Quaternion q = rotation();
    Vector3 r = q * Vector3{s.x, 0, 0};
    Vector3 u = q * Vector3{0, s.y, 0};
    // The z part of the cross product of the drawn axes. Turned 180 degrees about y, r is (-1, 0)
    // and u is (0, 1), giving -1: mirrored. A quarter turn about z gives (0, 1) and (-1, 0), so
    // +1: not mirrored.
    return r.x * u.y - r.y * u.x < 0;
}

void Transform::Rotate(Vector3 euler, Space space) {
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    Quaternion q = Quaternion::Euler(euler);
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Translate(Vector3 v, Space space) {
    if (space == Space::Self)
        SetPosition(position() + rotation() * v);
    else
        SetPosition(position() + v);
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = localRotation_ * Vector3::Scale(local, localScale_) + localPosition_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = localRotation_.Inverse() * (p - localPosition_);
    // A zero scale cannot be undone; that axis comes out as 0 instead of infinity.
    auto inv = [](float s) { return s == 0 ? 0.f : 1.f / s; };
    return {p.x * inv(localScale_.x), p.y * inv(localScale_.y), p.z * inv(localScale_.z)};
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // The world pose must be read before the links change. World scale is not restored; the local
    // scale stays.
    Vector3 wp = position();
    Quaternion wr = rotation();
    gameObject().scene().StructureChanged(gameObject());  // the tree it leaves
    DetachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
    }
    // The world pose can change here with no local value set, so the version is raised in any
    // case.
    ++version_;
    gameObject().scene().StructureChanged(gameObject());  // the tree it joins
    gameObject().RefreshActiveInHierarchy();
}

Transform* Transform::Find(const std::string& path) const {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->gameObject().name != head) continue;
        if (slash == std::string::npos) return c;
        // When the rest of the path fails under this child, the loop goes on to later siblings of
        // the same name.
        if (Transform* t = c->Find(path.substr(slash + 1))) return t;
    }
    return nullptr;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

} // namespace ct
