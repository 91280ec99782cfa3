/*
 * Starts, suspends, resumes and ends coroutines for the frame loop. Each co_await records in the
 * routine's shared state what it waits for; the three Resume phases scan the list and continue
 * those whose wait is over, while a wait on another routine ends through Finish of that routine.
 * Resume and Finish can nest, since a routine may start or stop others while it runs, so the flags
 * executing, stopRequested and done guard each step. Finished entries stay listed until a phase
 * compacts the list.
 */
#include "platform/core/Routine.h"

#include "platform/core/Clock.h"

#include <algorithm>

namespace engine {

using detail::RoutineState;
using detail::WaitKind;

const RoutineValue& RoutineHandle::Result() const {
    static const RoutineValue kNone;
    return state_ ? state_->last : kNone;
}

// Notes the frame and phase as well as the time, so that a wait cannot end in the moment it began.
// One second begun at 4.5 gives until = 5.5.
void Routine::TimedAwaiter::await_suspend(std::coroutine_handle<>) const noexcept {
    const RoutineScheduler& scheduler = *state->scheduler;
    const Clock& clock = scheduler.GetClock();
    state->wait = kind;
    state->frame = clock.Frame();
    state->serial = scheduler.Serial();
    if (kind == WaitKind::Seconds) state->until = clock.Seconds() + seconds;
    if (kind == WaitKind::RealSeconds) state->until = clock.UnscaledSeconds() + seconds;
}

// The child runs to its first wait inside Start. If it ends there, await_ready is true and the
// parent goes on without suspending.
Routine::RoutineAwaiter Routine::promise_type::await_transform(Routine child) {
    RoutineHandle started = state->scheduler->Start(std::move(child), state->owner);
    return {state, started.state_};
}

void Routine::RoutineAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
    state->wait = WaitKind::Routine;
    state->awaited = awaited;
    // Weak, because the waiter already holds the awaited state strongly; two strong links would
    // keep both alive.
    awaited->waiters.push_back(state->self);
}

RoutineScheduler::~RoutineScheduler() {
    StopAll();
    routines_.clear();
}

RoutineHandle RoutineScheduler::Start(Routine routine, ObjectId owner) {
    auto state = std::make_shared<RoutineState>();
    // Takes the frame over, so the Routine's destructor does not destroy it.
    state->handle = std::exchange(routine.handle_, {});
    state->scheduler = this;
    state->owner = owner;
    state->self = state;
    // Must precede Resume: the body's first co_await reads the state through its promise.
    std::coroutine_handle<Routine::promise_type>::from_address(state->handle.address()).promise().state = state.get();
    routines_.push_back(state);
    Resume(state);
    return RoutineHandle(state);
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state) {
    if (state->done || state->executing) return;
    // Cleared before the body runs, because its next co_await writes the new wait into the same
    // fields.
    state->wait = WaitKind::None;
    state->awaited.reset();
    state->executing = true;
    state->handle.resume();
    state->executing = false;
    if (state->error) {
        if (onError) onError(state->owner, state->error);
        state->error = nullptr;
    }
    if (state->handle.done() || state->stopRequested) Finish(state);
}

void RoutineScheduler::Finish(const std::shared_ptr<RoutineState>& state) {
    if (state->done) return;
    // Set before the frame is destroyed, so a destructor in it that stops this routine again
    // returns at once.
    state->done = true;
    state->wait = WaitKind::None;
    state->awaited.reset();
    if (state->handle) {
        // Destroying the frame runs the destructors of its locals; the state outlives it so that
        // handles can still read the last value.
        std::exchange(state->handle, {}).destroy();
    }
    // Whoever waited on this routine goes on now, unless it is being stopped itself.
    const std::vector<std::weak_ptr<RoutineState>> waiters = std::move(state->waiters);
    // A waiter may have ended or moved on to another wait since it signed up, so it is resumed
    // only if it still awaits this state.
    for (const auto& weak : waiters) {
        const std::shared_ptr<RoutineState> waiter = weak.lock();
        if (waiter && !waiter->stopRequested && waiter->wait == WaitKind::Routine && waiter->awaited == state) {
            Resume(waiter);
        }
    }
}

// Stops this routine alone; a child it was waiting for runs on, whereas StopOwnedBy takes both, as
// they share the owner.
void RoutineScheduler::Stop(const RoutineHandle& routine) {
    const std::shared_ptr<RoutineState>& state = routine.state_;
    if (!state || state->done || state->scheduler != this) return;
    state->stopRequested = true;
    if (!state->executing) Finish(state);  // else it finishes when it next suspends
}

void RoutineScheduler::StopOwnedBy(ObjectId owner) {
    // Mark all first, so that a stopped child does not wake a parent that is stopping too.
    std::vector<std::shared_ptr<RoutineState>> stopping;
    for (const auto& state : routines_) {
        if (state->owner == owner && !state->done) {
            state->stopRequested = true;
            stopping.push_back(state);
        }
    }
    for (const auto& state : stopping) {
        if (!state->executing) Finish(state);
    }
}

void RoutineScheduler::StopAll() {
    for (const auto& state : routines_) state->stopRequested = true;
    // A copy, because destructors run by Finish may start routines and so grow the list.
    const auto all = routines_;
    for (const auto& state : all) {
        if (!state->executing) Finish(state);
    }
}

template <typename Ready>
void RoutineScheduler::ResumeWhere(Ready ready) {
    const std::uint64_t phase = ++serial_;
    // Routines started during the phase are appended behind N and wait for the next phase.
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Held by value: the resumed routine may start others, and growing the list would leave a
        // reference dangling.
        const std::shared_ptr<RoutineState> state = routines_[i];
        if (!state->done && !state->stopRequested && !state->executing && ready(*state, phase)) Resume(state);
    }
    Compact();
}

// Serial counts phases of all three kinds. A wait begun during phase 7 carries 7 and fails 7 < 7,
// so it ends at the next fixed step, whose number is higher.
void RoutineScheduler::ResumeFixedStep() {
    ResumeWhere([](const RoutineState& s, std::uint64_t phase) {
        return s.wait == WaitKind::FixedStep && s.serial < phase;
    });
}

void RoutineScheduler::ResumeFrame() {
    const std::uint64_t frame = clock_.Frame();
    const double scaled = clock_.Seconds() + Clock::kEpsilon;
    const double unscaled = clock_.UnscaledSeconds() + Clock::kEpsilon;
    ResumeWhere([&](const RoutineState& s, std::uint64_t) {
        // Even a wait of zero seconds lasts until a later frame: begun in frame 10, it can end in
        // 11 at the earliest.
        if (s.frame >= frame) return false;
        switch (s.wait) {
            case WaitKind::NextFrame: return true;
            case WaitKind::Seconds: return scaled >= s.until;
            case WaitKind::RealSeconds: return unscaled >= s.until;
            default: return false;
        }
    });
}

void RoutineScheduler::ResumeEndOfFrame() {
    ResumeWhere([](const RoutineState& s, std::uint64_t phase) {
        return s.wait == WaitKind::EndOfFrame && s.serial < phase;
    });
}

// Called after the scan, never during it, since erasing would shift the indices the loop relies
// on.
void RoutineScheduler::Compact() {
    std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return s->done; });
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const auto& s) { return !s->done; }));
}

}  // namespace engine
