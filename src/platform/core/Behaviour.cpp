/*
 * Switches a behaviour on and off and passes its timed work to the engine's scheduler. Invoke and
 * InvokeRepeating find an operation by name through reflection, wrap it and hand it to
 * ScheduleCall. Calls and routines are registered with this behaviour as their owner, which is how
 * the cancel and query methods pick them out.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace ct {

namespace {
// Named calls scheduled by Invoke take no argument, so nothing is ever resolved.
class NoArgumentContext : public ReadContext {
public:
    explicit NoArgumentContext(Engine& e) : ReadContext(e.assets(), e.project(), e.types()) {}
    GameObject* ResolveObject(const Json&) override { throw FieldError("no argument expected"); }
};
} // namespace

// The flag changes even before creation or while the object is hidden, but the hooks run only for
// a created behaviour on an active object. Since `enabled` is set first, a hook that sets the same
// value again returns at once.
void Behaviour::SetEnabled(bool on) {
    if (on == enabled) return;
    enabled = on;
    if (!created() || !gameObject().activeInHierarchy()) return;
    if (on) {
        scene().RequestStarts();
        OnEnable();
    } else {
        OnDisable();
    }
}

void Behaviour::ScheduleCall(std::string name, std::function<void()> fn, float first, float every) {
    engine().scheduler().AddCall(*this, std::move(name), std::move(fn), first, every);
}

void Behaviour::Invoke(const std::string& operation, float seconds) {
    // A single call takes the same path as a repeating one, with a negative interval.
    InvokeRepeating(operation, seconds, -1.f);
}

// The name is looked up now, so an unknown operation, or one that takes an argument, is logged
// here and nothing is scheduled.
void Behaviour::InvokeRepeating(const std::string& operation, float first, float every) {
    const TypeInfo* type = Type();
    const OperationInfo* op = type ? type->FindOperation(operation) : nullptr;
    if (!op) {
        Log::Error("Invoke: " + (type ? type->name : std::string("unregistered component")) +
                   " has no operation \"" + operation + "\"");
        return;
    }
    if (!op->argType.empty()) {
        Log::Error("Invoke: " + type->name + "." + operation + " takes an argument");
        return;
    }
    // The callable is copied so that the lambda does not depend on `op`. It does hold a plain
    // `this`, so it must not run once the behaviour is gone.
    auto call = op->call;
    ScheduleCall(operation, [this, call] {
        NoArgumentContext ctx(engine());
        call(*this, nullptr, ctx);
    }, first, every);
}

void Behaviour::CancelInvoke() { engine().scheduler().CancelCalls(*this); }
void Behaviour::CancelInvoke(const std::string& operation) { engine().scheduler().CancelCalls(*this, operation); }
bool Behaviour::IsInvoking() const { return engine().scheduler().HasCalls(*this); }

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    return engine().scheduler().StartRoutine(*this, std::move(routine));
}
// The handle alone names the routine; the behaviour is not passed along.
void Behaviour::StopRoutine(RoutineHandle handle) { engine().scheduler().StopRoutine(handle); }
void Behaviour::StopAllRoutines() { engine().scheduler().StopRoutines(*this); }

} // namespace ct
