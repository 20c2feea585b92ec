#pragma once
// Routines: C++20 coroutines started on a component. A routine runs at once up to its first
// wait, then resumes in the frame where the wait is over:
//
//     engine::Routine FadeIn() {
//         co_await engine::WaitForSeconds(3);          // scaled game time
//         co_await engine::WaitForSecondsRealtime(1);  // real time, also while paused
//         co_await engine::NextFrame();
//         co_await engine::EndOfFrame();
//         co_await engine::WaitUntil([this] { return done; });
//         co_await OtherRoutine();                     // runs it, resumes when it ends
//     }
//
// Member functions are safe: a routine never outlives its component. A capturing lambda is
// not (the lambda dies before its routine).

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

namespace engine {

using RoutineId = uint64_t;

struct RoutineWait {
    enum class Kind { None, ScaledUntil, RealUntil, NextFrame, EndOfFrame, Until, Child };
    Kind kind = Kind::None;
    double until = 0;
    int64_t setInFrame = 0;
    std::function<bool()> condition;
    RoutineId child = 0;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr failure;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine& operator=(Routine&&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

    // Awaiting a routine runs it as a child of the awaiting one.
    struct ChildAwaiter {
        Handle child;
        RoutineId childId = 0;
        bool await_ready() noexcept { return false; }
        bool await_suspend(Handle parent);
        void await_resume() noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

namespace detail {
int64_t CurrentFrame();
double CurrentScaledTime();
double CurrentRealTime();
inline RoutineWait MakeWait(RoutineWait::Kind kind, double until = 0) {
    RoutineWait wait;
    wait.kind = kind;
    wait.until = until;
    return wait;
}
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() noexcept { return false; }
    void await_suspend(Routine::Handle handle) {
        wait.setInFrame = CurrentFrame();
        handle.promise().wait = std::move(wait);
    }
    void await_resume() noexcept {}
};
}  // namespace detail

// Waits this many seconds of scaled game time; stands still while the time scale is 0.
inline detail::WaitAwaiter WaitForSeconds(double seconds) {
    return {detail::MakeWait(RoutineWait::Kind::ScaledUntil, detail::CurrentScaledTime() + seconds)};
}
// Waits this many seconds of real time, whatever the time scale.
inline detail::WaitAwaiter WaitForSecondsRealtime(double seconds) {
    return {detail::MakeWait(RoutineWait::Kind::RealUntil, detail::CurrentRealTime() + seconds)};
}
// Resumes in the next frame, after Update.
inline detail::WaitAwaiter NextFrame() { return {detail::MakeWait(RoutineWait::Kind::NextFrame)}; }
// Resumes at the end of this frame, after drawing.
inline detail::WaitAwaiter EndOfFrame() { return {detail::MakeWait(RoutineWait::Kind::EndOfFrame)}; }
// Resumes in the first later frame, after Update, in which the condition holds.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    RoutineWait wait = detail::MakeWait(RoutineWait::Kind::Until);
    wait.condition = std::move(condition);
    return {std::move(wait)};
}
inline detail::WaitAwaiter WaitWhile(std::function<bool()> condition) {
    return WaitUntil([c = std::move(condition)] { return !c(); });
}

}  // namespace engine
