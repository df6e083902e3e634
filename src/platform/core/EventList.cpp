/*
 * Runs configured calls by looking up each operation by name when the list is invoked. Invoke
 * resolves the target, then picks either the object itself or one of its components, and hands
 * over the JSON argument with a read context for the target's scene. Failures are logged per call,
 * so they don't stop the calls after them.
 */
#include "platform/core/EventList.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/RuntimeContext.h"

namespace ct {

namespace {

/// Calls an object can take without a component, as editors offer them.
bool CallOnObject(GameObject& target, const EventCall& call, ReadContext& ctx) {
    // False means the operation is unknown here; Invoke turns that into a warning.
    if (call.operation != "SetActive") return false;
    bool on = true;
    Codec<bool>::Read(call.argument, on, ctx);
    target.SetActive(on);
    return true;
}

std::string Describe(const GameObject& target, const EventCall& call) {
    std::string who = call.component.empty() ? call.operation : call.component + "." + call.operation;
    return "EventList: " + who + " on \"" + Scene::PathOf(target) + "\"";
}

} // namespace

void EventList::Add(GameObject* target, std::string component, std::string operation, nlohmann::json arg) {
    calls.push_back({target, std::move(component), std::move(operation), std::move(arg)});
}

void EventList::Invoke() const {
    // A call may change this list (or free its owner's data); run over a copy.
    const std::vector<EventCall> snapshot = calls;
    for (const EventCall& call : snapshot) {
        GameObject* target = call.target.get();
        // Checked on each turn, because an earlier call in the same run may have freed this
        // target.
        if (!target) continue;
        const TypeRegistry& types = target->engine().types();
        RuntimeReadContext ctx(target->scene());
        try {
            if (call.component == "GameObject") {
                if (!CallOnObject(*target, call, ctx)) Log::Warning(Describe(*target, call) + ": no such operation");
                continue;
            }
            Component* component = nullptr;
            const OperationInfo* op = nullptr;
            for (const auto& c : target->components()) {
                const TypeInfo* t = types.Find(*c);
                // Without a component name each registered component is tried in order. With one,
                // only the first component of that type is asked, even if a later one of the same
                // type has the operation.
                if (!t || (!call.component.empty() && !t->IsA(call.component))) continue;
                op = t->FindOperation(call.operation);
                if (op) {
                    component = c.get();
                    break;
                }
                if (!call.component.empty()) break;  // the named component lacks it
            }
            if (!op) {
                // Reached only after the component search, so a component's own "SetActive" wins
                // unless the call names "GameObject".
                if (call.component.empty() && CallOnObject(*target, call, ctx)) continue;
                Log::Warning(Describe(*target, call) + ": no such operation");
                continue;
            }
            op->call(*component, call.argument, ctx);
        } catch (const FieldError& e) {
            Log::Error(Describe(*target, call) + ": bad argument: " + e.what());
        }
    }
}

} // namespace ct
