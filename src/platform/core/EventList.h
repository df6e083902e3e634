#pragma once
// EventList: calls of named operations configured in scene data, run in order.
// Each call names a target object, optionally a component type (else the first
// component that has the operation) and at most one argument.
//
// The component "GameObject" (or no component, when none has the operation)
// offers "SetActive" with a true/false argument. A target freed since the list
// was set is skipped; an unknown operation or a bad argument is logged and the
// remaining calls still run.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Object.h"

namespace ct {

class GameObject;
class Engine;

struct EventCall {
    Ref<GameObject> target;
    std::string component;
    std::string operation;
    /// The argument in its runtime JSON form (references as {"ref": <instance id>}); null for none.
    nlohmann::json argument;
};

class EventList {
public:
    std::vector<EventCall> calls;

    /// Runs every call whose target still exists; unknown operations are logged.
    void Invoke() const;
    bool empty() const { return calls.empty(); }
    void Add(GameObject* target, std::string component, std::string operation, nlohmann::json arg = nullptr);
};

} // namespace ct
