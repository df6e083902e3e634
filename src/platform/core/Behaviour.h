#pragma once
// Behaviour: a component that can be enabled and disabled, and that schedules
// delayed calls and runs timed routines.
//
// Delayed calls and routine waits count scaled game time unless named
// "Unscaled", so time scale 0 (the pause) freezes them. They belong to this
// component: when its object is freed they are dropped. A routine also ends
// when its object is deactivated; delayed calls go on while it is hidden or
// disabled.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace ct {

class Behaviour : public Component {
public:
    bool enabled = true;

    bool IsEnabled() const final { return enabled; }
    /// Switches the behaviour on or off, calling OnEnable / OnDisable as needed.
    void SetEnabled(bool on);

    /// Calls `method` after `seconds` of scaled time.
    template <class T> void Invoke(void (T::*method)(), float seconds);
    /// Calls `method` after `first` seconds, then every `every` seconds.
    template <class T> void InvokeRepeating(void (T::*method)(), float first, float every);
    /// The same by operation name, as scene data binds them (see Reflection.h).
    void Invoke(const std::string& operation, float seconds);
    void InvokeRepeating(const std::string& operation, float first, float every);
    /// Drops every pending delayed call of this component.
    void CancelInvoke();
    /// Drops the pending delayed calls of one operation name.
    void CancelInvoke(const std::string& operation);
    bool IsInvoking() const;

    /// Starts a routine: its first step runs now, up to its first wait.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

private:
    void ScheduleCall(std::string name, std::function<void()> fn, float first, float every);
};

template <class T> void Behaviour::Invoke(void (T::*method)(), float seconds) {
    T* self = static_cast<T*>(this);
    ScheduleCall({}, [self, method] { (self->*method)(); }, seconds, -1.f);
}
template <class T> void Behaviour::InvokeRepeating(void (T::*method)(), float first, float every) {
    T* self = static_cast<T*>(this);
    ScheduleCall({}, [self, method] { (self->*method)(); }, first, every);
}

} // namespace ct
