#pragma once
// Timed routines as C++20 coroutines.
//
//   Routine LevelTime() {
//       while (ticks > 0) { --ticks; co_await Seconds(1); }
//   }
//   StartRoutine(LevelTime());
//
// A Routine does nothing until a Behaviour starts it; StartRoutine runs its first
// step at once, up to its first wait. Waits:
//   co_await Seconds(s)          s seconds of scaled game time (frozen at time scale 0)
//   co_await SecondsUnscaled(s)  s seconds of real time
//   co_await NextFrame()         until the next frame's routine pass
// Routines resume in the frame's delayed-call pass, after OnFrame. A member
// coroutine captures `this`; the engine ends the routine before its component
// is freed, so that is safe.
#include <coroutine>
#include <cstdint>
#include <functional>

namespace ct {

enum class WaitKind { None, Scaled, Unscaled, Frame };

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    float seconds = 0;
};

class Routine {
public:
    struct promise_type {
        WaitRequest wait;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    /// Hands the coroutine over to the scheduler.
    Handle Release() { Handle h = h_; h_ = {}; return h; }

private:
    Handle h_;
};

/// Names a started routine so that it can be stopped. 0 is "none".
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

struct RoutineWait {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = request; }
    void await_resume() const noexcept {}
};

inline RoutineWait Seconds(float s) { return {{WaitKind::Scaled, s}}; }
inline RoutineWait SecondsUnscaled(float s) { return {{WaitKind::Unscaled, s}}; }
inline RoutineWait NextFrame() { return {{WaitKind::Frame, 0}}; }

} // namespace ct
