#pragma once
// Contexts that name objects by instance id within one scene: {"ref": 42}.
//
// This is the form values take at run time: when an object is copied (spawn),
// in event-list arguments, and in the automation console. A reference may also
// be a path, {"ref": "Root/Child"}, as Scene::Find takes it (handy when typing).
//
// A read context indexes the scene's objects on first use; make one per read
// and do not keep it across frames.
#include <cstdint>
#include <unordered_map>

#include "platform/core/Codec.h"

namespace ct {

class Scene;

class RuntimeReadContext : public ReadContext {
public:
    explicit RuntimeReadContext(Scene& scene);
    GameObject* ResolveObject(const Json& ref) override;

protected:
    /// The object with this instance id in the scene, or null.
    GameObject* FindById(uint64_t id);

    Scene& scene_;

private:
    std::unordered_map<uint64_t, GameObject*> index_;
    bool indexed_ = false;
};

class RuntimeWriteContext : public WriteContext {
public:
    /// {"ref": <instance id>}, or null.
    Json RefTo(const GameObject* o) override;
};

} // namespace ct
