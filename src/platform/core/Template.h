#pragma once
// Template: what the game spawns copies of. Either a prefab file (an asset) or an
// object of the current scene, usually kept hidden. Scene files write it as
// {"prefab": "prefabs/Bullet.json"} or {"ref": "<object id>"}.
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace ct {

class Prefab;

class Template {
public:
    Template() = default;
    Template(GameObject* sceneObject) : object_(sceneObject) {}
    Template(std::shared_ptr<const Prefab> prefab) : prefab_(std::move(prefab)) {}

    GameObject* sceneObject() const { return object_.get(); }
    const std::shared_ptr<const Prefab>& prefab() const { return prefab_; }
    explicit operator bool() const { return object_.get() != nullptr || prefab_ != nullptr; }

private:
    Ref<GameObject> object_;
    std::shared_ptr<const Prefab> prefab_;
};

} // namespace ct
