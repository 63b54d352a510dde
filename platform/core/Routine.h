/*
 * Turns a coroutine into something a scheduler can hold, resume and destroy. Awaiting one of the
 * wait types stores a RoutineWait in the promise and suspends; the scheduler reads that record to
 * decide when to resume. Routine owns the coroutine until Release passes it on. Awaiting another
 * Routine starts it first and then waits on its handle.
 */
#pragma once
// Routines: coroutines hosted by a component that span frames. A routine runs at once up to
// its first wait; the scheduler resumes it when the wait is over.
//
//   Routine Blink(Renderer* r) {
//       for (;;) { r->SetVisible(!r->Visible()); co_await WaitForSeconds{0.5f}; }
//   }
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace platform {

struct WaitForNextFrame {};
struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct WaitForEndOfFrame {};
struct WaitUntil {
    std::function<bool()> condition;
};
struct WaitWhile {
    std::function<bool()> condition;
};

// Indexes are reused, so the generation tells one routine from a later one in the same place.
// Generation 0 means no routine, which makes a default handle false.
struct RoutineHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

enum class WaitKind : uint8_t {
    None,
    NextFrame,
    Seconds,
    SecondsRealtime,
    EndOfFrame,
    Until,
    While,
    Routine
};

// The kind decides which field counts: until for the two timed waits, condition for Until and
// While, other for Routine.
struct RoutineWait {
    WaitKind kind = WaitKind::None;
    double until = 0;
    std::function<bool()> condition;
    RoutineHandle other;
};

class Routine;

namespace detail {
struct RoutinePromise;
// Starts a nested routine on the awaiting routine's host; defined with the scheduler.
RoutineHandle StartNested(RoutinePromise& parent, Routine child);
} // namespace detail

class Routine {
public:
    using promise_type = detail::RoutinePromise;
    using CoroutineHandle = std::coroutine_handle<promise_type>;

    explicit Routine(CoroutineHandle h) : m_Handle(h) {}
    // The source is left empty, so exactly one Routine destroys the coroutine.
    Routine(Routine&& o) noexcept : m_Handle(std::exchange(o.m_Handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            m_Handle = std::exchange(o.m_Handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // The scheduler takes the coroutine over when the routine starts.
    CoroutineHandle Release() { return std::exchange(m_Handle, {}); }

private:
    // Destroying a suspended coroutine also destroys its parameters and living locals. This is
    // what cleans up a routine that was created but not started.
    void Reset() {
        if (m_Handle) m_Handle.destroy();
        m_Handle = {};
    }
    CoroutineHandle m_Handle;
};

namespace detail {

// Carries no data because the wait is already in the promise. It suspends in all cases, even for a
// wait of zero seconds.
struct SuspendWithWait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
};

struct RoutinePromise {
    RoutineWait wait;
    // Filled in by the scheduler before the first resume; a nested start uses it to find the host.
    RoutineHandle self;
    bool finished = false;

    Routine get_return_object() { return Routine(Routine::CoroutineHandle::from_promise(*this)); }
    // Nothing of the body runs until the scheduler resumes it, by which time self is set.
    std::suspend_always initial_suspend() noexcept { return {}; }
    // Stopping here keeps the promise alive after the body ends, so the scheduler can still read
    // finished and then destroy the coroutine itself.
    std::suspend_always final_suspend() noexcept {
        finished = true;
        return {};
    }
    void return_void() {}
    void unhandled_exception();

    SuspendWithWait await_transform(WaitForNextFrame) {
        wait = {WaitKind::NextFrame, 0, {}, {}};
        return {};
    }
    // Lets a routine write co_await nullptr for the next frame.
    SuspendWithWait await_transform(std::nullptr_t) { return await_transform(WaitForNextFrame{}); }
    SuspendWithWait await_transform(WaitForSeconds w);
    SuspendWithWait await_transform(WaitForSecondsRealtime w);
    SuspendWithWait await_transform(WaitForEndOfFrame) {
        wait = {WaitKind::EndOfFrame, 0, {}, {}};
        return {};
    }
    SuspendWithWait await_transform(WaitUntil w) {
        wait = {WaitKind::Until, 0, std::move(w.condition), {}};
        return {};
    }
    SuspendWithWait await_transform(WaitWhile w) {
        wait = {WaitKind::While, 0, std::move(w.condition), {}};
        return {};
    }
    SuspendWithWait await_transform(RoutineHandle other) {
        wait = {WaitKind::Routine, 0, {}, other};
        return {};
    }
    // The child runs to its own first wait before the parent suspends. If it ends at once its
    // handle is already out of date, and the parent goes on without waiting a frame.
    SuspendWithWait await_transform(Routine child) {
        return await_transform(StartNested(*this, std::move(child)));
    }
};

} // namespace detail
} // namespace platform
