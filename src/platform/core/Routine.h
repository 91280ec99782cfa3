#pragma once
// Routines: C++20 coroutines owned by a behaviour, resumed by the frame loop.
//
//   engine::Routine Wash() {
//       co_await engine::WaitSeconds{1};          // scaled time
//       co_await engine::WaitRealSeconds{0.05f};  // unscaled time
//       co_await engine::WaitNextFrame{};         // resumes after Update of the next frame
//       co_await engine::WaitEndOfFrame{};        // after drawing, this frame
//       co_await engine::WaitFixedStep{};         // after the next fixed step
//       engine::RoutineValue r = co_await Fill(); // runs another routine to its end
//       co_yield true;                            // keeps a value for whoever waits, then waits a frame
//   }
//
// A routine runs synchronously up to its first wait. A time wait ends on the first later frame at
// which its time has elapsed; end-of-frame and fixed-step waits begun during that very phase wait
// for the next one. Waiting on another routine ends as soon as it ends or is stopped, and gives
// its last yielded value. An exception that escapes a routine is logged and ends it.
#include "platform/core/Object.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

using RoutineValue = std::variant<std::monostate, bool, int, float, std::string>;

// Wait kinds; plain values, so one constant can be shared by many routines.
struct WaitSeconds { float seconds; };
struct WaitRealSeconds { float seconds; };
struct WaitNextFrame {};
struct WaitEndOfFrame {};
struct WaitFixedStep {};

class Clock;
class Routine;
class RoutineScheduler;

namespace detail {

enum class WaitKind { None, Seconds, RealSeconds, NextFrame, EndOfFrame, FixedStep, Routine };

struct RoutineState {
    std::coroutine_handle<> handle;
    RoutineScheduler* scheduler = nullptr;
    ObjectId owner;
    WaitKind wait = WaitKind::None;
    double until = 0;            // Seconds / RealSeconds
    std::uint64_t frame = 0;     // frame in which the wait began
    std::uint64_t serial = 0;    // resume phase in which the wait began
    std::shared_ptr<RoutineState> awaited;
    std::vector<std::weak_ptr<RoutineState>> waiters;
    std::weak_ptr<RoutineState> self;
    RoutineValue last;
    std::exception_ptr error;
    bool executing = false;
    bool stopRequested = false;
    bool done = false;
};

}  // namespace detail

// A started routine. Keeps its last yielded value readable after it ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool Running() const { return state_ && !state_->done; }
    explicit operator bool() const { return Running(); }
    const RoutineValue& Result() const;

private:
    friend class RoutineScheduler;
    friend class Routine;
    explicit RoutineHandle(std::shared_ptr<detail::RoutineState> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::RoutineState> state_;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();  // made but never started
    }

    struct TimedAwaiter {
        detail::RoutineState* state;
        detail::WaitKind kind;
        double seconds;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) const noexcept;
        void await_resume() const noexcept {}
    };

    struct RoutineAwaiter {
        detail::RoutineState* state;
        std::shared_ptr<detail::RoutineState> awaited;
        bool await_ready() const noexcept { return !awaited || awaited->done; }
        void await_suspend(std::coroutine_handle<>) noexcept;
        RoutineValue await_resume() const { return awaited ? awaited->last : RoutineValue{}; }
    };

    struct promise_type {
        detail::RoutineState* state = nullptr;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { state->error = std::current_exception(); }

        TimedAwaiter await_transform(WaitSeconds w) { return {state, detail::WaitKind::Seconds, w.seconds}; }
        TimedAwaiter await_transform(WaitRealSeconds w) { return {state, detail::WaitKind::RealSeconds, w.seconds}; }
        TimedAwaiter await_transform(WaitNextFrame) { return {state, detail::WaitKind::NextFrame, 0}; }
        TimedAwaiter await_transform(WaitEndOfFrame) { return {state, detail::WaitKind::EndOfFrame, 0}; }
        TimedAwaiter await_transform(WaitFixedStep) { return {state, detail::WaitKind::FixedStep, 0}; }
        // Starts CHILD for the same owner and waits for its end.
        RoutineAwaiter await_transform(Routine child);
        RoutineAwaiter await_transform(const RoutineHandle& other) { return {state, other.state_}; }

        template <typename V>
        TimedAwaiter yield_value(V&& value) {
            state->last = RoutineValue(std::forward<V>(value));
            return {state, detail::WaitKind::NextFrame, 0};
        }
    };

private:
    friend class RoutineScheduler;
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

// Runs the routines of one world. The world calls the Resume* phases in its frame order.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Routine routine, ObjectId owner);
    void Stop(const RoutineHandle& routine);
    void StopOwnedBy(ObjectId owner);
    void StopAll();

    void ResumeFixedStep();
    void ResumeFrame();
    void ResumeEndOfFrame();

    std::size_t Count() const;

    // Called for a routine that threw, with its owner; set by the world to name the owner.
    std::function<void(ObjectId owner, const std::exception_ptr& error)> onError;

    const Clock& GetClock() const { return clock_; }
    std::uint64_t Serial() const { return serial_; }

private:
    template <typename Ready>
    void ResumeWhere(Ready ready);
    void Resume(const std::shared_ptr<detail::RoutineState>& state);
    void Finish(const std::shared_ptr<detail::RoutineState>& state);
    void Compact();

    const Clock& clock_;
    std::vector<std::shared_ptr<detail::RoutineState>> routines_;
    std::uint64_t serial_ = 0;
};

}  // namespace engine
