/*
 * Runs delayed calls and coroutine routines against the scaled or unscaled clock of Time. AddCall
 * and StartRoutine queue entries, and RunDue, meant to run once per frame, goes through the due
 * calls first and the waiting routines second. Cancelling or stopping an entry only sets a flag,
 * so both are possible from inside a running call or routine. Flagged entries are erased at the
 * end of their part of RunDue, or by Clear.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Time.h"

namespace ct {

namespace {
// A lifeline that still exists but has a null target counts as dead too.
bool Alive(const std::weak_ptr<Lifeline>& w) {
    auto s = w.lock();
    return s && s->target;
}
} // namespace

Scheduler::~Scheduler() { Clear(); }

double Scheduler::Now(bool unscaled) const {
    return unscaled ? time_.UnscaledClock() : time_.ScaledClock();
}

void Scheduler::AddCall(const Component& owner, std::string name, std::function<void()> fn, float first,
                        float every, bool unscaled) {
    Call c;
    c.owner = owner.lifeline();
    // Only compared, never dereferenced: the component may be gone while the entry is still
    // queued.
    c.ownerPtr = &owner;
    c.name = std::move(name);
    c.fn = std::move(fn);
    c.due = Now(unscaled) + std::max(0.f, first);
    c.every = every;
    c.unscaled = unscaled;
    c.order = nextOrder_++;
    calls_.push_back(std::move(c));
}

void Scheduler::CancelCalls(const Component& owner) {
    for (Call& c : calls_)
        if (c.ownerPtr == &owner) c.cancelled = true;
}

void Scheduler::CancelCalls(const Component& owner, const std::string& name) {
    for (Call& c : calls_)
        if (c.ownerPtr == &owner && c.name == name) c.cancelled = true;
}

// A one-shot call is flagged cancelled before its function runs, so from inside that function it
// no longer counts.
bool Scheduler::HasCalls(const Component& owner) const {
    for (const Call& c : calls_)
        if (c.ownerPtr == &owner && !c.cancelled && Alive(c.owner)) return true;
    return false;
}

RoutineHandle Scheduler::StartRoutine(const Component& owner, Routine routine) {
    auto t = std::make_unique<Task>();
    t->id = ++nextTask_;
    t->owner = owner.lifeline();
    t->ownerPtr = &owner;
    t->handle = routine.Release();
    if (!t->handle) return {};
    // Tasks are held by pointer, so this stays valid when the first step starts further routines
    // and tasks_ grows.
    Task* raw = t.get();
    tasks_.push_back(std::move(t));
    if (!Step(*raw)) return {};
    return {raw->id};
}

bool Scheduler::Step(Task& t) {
    t.running = true;
    // Cleared so that a wait left from the previous step cannot be armed again.
    t.handle.promise().wait = {};
    t.handle.resume();
    t.running = false;
    // A routine that stopped itself still runs on to its next suspension, then ends here without
    // being armed.
    if (t.stopped || t.handle.done()) {
        t.stopped = true;
        return false;
    }
    Arm(t);
    return true;
}

void Scheduler::Arm(Task& t) {
    WaitRequest w = t.handle.promise().wait;
    t.kind = w.kind;
    switch (w.kind) {
    case WaitKind::Scaled: t.due = Now(false) + w.seconds; break;
    case WaitKind::Unscaled: t.due = Now(true) + w.seconds; break;
    case WaitKind::Frame:
    case WaitKind::None:
        t.kind = WaitKind::Frame;
        t.dueFrame = time_.FrameCount() + 1;
        break;
    }
}

void Scheduler::StopRoutine(RoutineHandle h) {
    for (auto& t : tasks_)
        if (t->id == h.id) t->stopped = true;
}

void Scheduler::StopRoutines(const Component& owner) {
    for (auto& t : tasks_)
        if (t->ownerPtr == &owner) t->stopped = true;
}

void Scheduler::StopRoutinesOf(const std::vector<const Component*>& owners) {
    for (auto& t : tasks_)
        if (std::find(owners.begin(), owners.end(), t->ownerPtr) != owners.end()) t->stopped = true;
}

bool Scheduler::IsRunning(RoutineHandle h) const {
    for (const auto& t : tasks_)
        if (t->id == h.id) return !t->stopped && Alive(t->owner);
    return false;
}

size_t Scheduler::RunningRoutines() const {
    size_t n = 0;
    for (const auto& t : tasks_)
        if (!t->stopped && Alive(t->owner)) ++n;
    return n;
}

void Scheduler::RunDue() {
    // Delayed calls, earliest first. Calls made while running wait for the next pass.
    const uint64_t orderLimit = nextOrder_;
    for (;;) {
        Call* next = nullptr;
        for (Call& c : calls_) {
            if (c.cancelled || c.order >= orderLimit) continue;
            if (!Alive(c.owner)) { c.cancelled = true; continue; }
            if (c.due > Now(c.unscaled)) continue;
            if (!next || c.due < next->due || (c.due == next->due && c.order < next->order)) next = &c;
        }
        if (!next) break;
        // Copied because fn may add calls, and a growing calls_ would move the function while it
        // runs.
        std::function<void()> fn = next->fn;
        if (next->every >= 0) {
            // A repeating call runs at most once per pass; re-queue behind this pass.
            next->due += std::max(next->every, 1e-4f);
            next->order = nextOrder_++;
        } else {
            next->cancelled = true;
        }
        fn();  // may add to calls_: `next` is not used after this
    }
    std::erase_if(calls_, [](const Call& c) { return c.cancelled; });

    // Routines whose wait is over; routines started during the pass wait for the next one.
    const size_t count = tasks_.size();
    for (size_t i = 0; i < count; ++i) {
        Task& t = *tasks_[i];
        if (t.stopped) continue;
        if (!Alive(t.owner)) { t.stopped = true; continue; }
        bool due = false;
        switch (t.kind) {
        case WaitKind::Scaled: due = Now(false) >= t.due - 1e-6; break;
        case WaitKind::Unscaled: due = Now(true) >= t.due - 1e-6; break;
        default: due = time_.FrameCount() >= t.dueFrame; break;
        }
        if (due) Step(t);
    }
    Sweep();
}

void Scheduler::Sweep() {
    std::erase_if(tasks_, [](const std::unique_ptr<Task>& t) {
        // A coroutine must not be destroyed while it is executing, so a running task stays until a
        // later sweep.
        if (!t->stopped || t->running) return false;
        t->handle.destroy();
        return true;
    });
}

void Scheduler::Clear() {
    calls_.clear();
    for (auto& t : tasks_) t->stopped = true;
    Sweep();
}

} // namespace ct
