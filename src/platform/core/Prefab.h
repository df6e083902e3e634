#pragma once
// Prefab: a template stored in its own file under assets/prefabs/, in the same
// object format as a scene. Spawning it builds a fresh copy (see SceneFactory).
#include <nlohmann/json.hpp>

#include "platform/core/Asset.h"

namespace ct {

class Prefab : public Asset {
public:
    explicit Prefab(nlohmann::json data) : data_(std::move(data)) {}
    const nlohmann::json& data() const { return data_; }

private:
    nlohmann::json data_;
};

} // namespace ct
