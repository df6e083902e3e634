#pragma once
// Scheduler: delayed calls and timed routines of every component.
//
// Both belong to a component (through its lifeline): once the component is freed
// its entries are dropped without running. Due entries run in the frame's
// delayed-call pass, in the order they came due (ties: the order they were made).
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace ct {

class Time;
class Component;

class Scheduler {
public:
    explicit Scheduler(const Time& time) : time_(time) {}
    ~Scheduler();

    /// `every` < 0 means once. `name` lets CancelInvoke(name) find it (may be empty).
    void AddCall(const Component& owner, std::string name, std::function<void()> fn, float first,
                 float every, bool unscaled = false);
    void CancelCalls(const Component& owner);
    void CancelCalls(const Component& owner, const std::string& name);
    bool HasCalls(const Component& owner) const;

    /// Runs the routine's first step now; returns 0 when it finished in that step.
    RoutineHandle StartRoutine(const Component& owner, Routine routine);
    void StopRoutine(RoutineHandle h);
    void StopRoutines(const Component& owner);
    /// Ends the routines of every component of `objectLifelines` (an object hidden or freed).
    void StopRoutinesOf(const std::vector<const Component*>& owners);
    bool IsRunning(RoutineHandle h) const;

    /// Runs everything that has come due. Called once per frame.
    void RunDue();
    /// Drops everything (scene change).
    void Clear();

    size_t PendingCalls() const { return calls_.size(); }
    size_t RunningRoutines() const;

private:
    struct Call {
        std::weak_ptr<Lifeline> owner;
        const Component* ownerPtr;
        std::string name;
        std::function<void()> fn;
        double due;
        float every;
        bool unscaled;
        uint64_t order;
        bool cancelled = false;
    };
    struct Task {
        uint64_t id;
        std::weak_ptr<Lifeline> owner;
        const Component* ownerPtr;
        Routine::Handle handle;
        WaitKind kind = WaitKind::None;
        double due = 0;
        uint64_t dueFrame = 0;
        bool running = false;  // inside its own step
        bool stopped = false;
    };
    double Now(bool unscaled) const;
    /// Resumes a task once; returns false when it has finished.
    bool Step(Task& t);
    void Arm(Task& t);
    void Sweep();

    const Time& time_;
    std::vector<Call> calls_;
    std::vector<std::unique_ptr<Task>> tasks_;
    uint64_t nextOrder_ = 0;
    uint64_t nextTask_ = 0;
};

} // namespace ct
