#pragma once
// What task coroutines await: delays in real or game time, the next frame, a condition, a
// yield to the scheduler. Each resumes the coroutine on the main thread, in the scheduler's pump
// (the Routines phase of the frame). A wait handed a canceled token throws
// OperationCanceledException, at once or in the first pump after Cancel().
//
//   co_await Delay(250, token);                       // 250 ms of real time
//   co_await WaitUntil([&] { return door.IsOpen(); });
#include "platform/async/CancellationToken.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

namespace platform::async {

class Scheduler;

namespace detail {
enum class WaitKind : uint8_t { RealTime, ScaledTime, NextFrame, Condition, Yield };

struct WaitId {
    uint32_t index = 0;
    uint32_t generation = 0; // 0: none
    explicit operator bool() const { return generation != 0; }
};
} // namespace detail

// An awaitable bound to the running engine's scheduler. Await it once, where it was made.
class [[nodiscard]] Wait {
public:
    Wait(detail::WaitKind kind, double seconds, std::function<bool()> condition, CancellationToken token);
    ~Wait();
    Wait(const Wait&) = delete;
    Wait& operator=(const Wait&) = delete;

    bool await_ready();
    void await_suspend(std::coroutine_handle<> awaiting);
    void await_resume();

private:
    friend class Scheduler;

    Scheduler* m_Scheduler; // cleared if the scheduler goes first
    std::function<bool()> m_Condition;
    CancellationToken m_Token;
    CancellationRegistration m_Registration;
    std::exception_ptr m_Error; // thrown by the condition
    double m_Seconds;
    detail::WaitId m_Id; // set while the scheduler holds this wait
    detail::WaitKind m_Kind;
    bool m_Canceled = false;
};

// Real (unscaled) time; 0 goes on at once. Negative throws std::invalid_argument.
Wait Delay(int milliseconds, CancellationToken token = {});
// Scaled game time: stands still while the time scale is 0.
Wait DelayScaled(double seconds, CancellationToken token = {});
// Resumes in the next frame's pump, wherever in this frame it was awaited.
Wait NextFrame(CancellationToken token = {});
// Goes on at once if `condition` holds already; otherwise checks it once per frame in the pump.
// A throwing condition ends the wait with its exception.
Wait WaitUntil(std::function<bool()> condition, CancellationToken token = {});
// Resumes in the scheduler's next pump: later this frame if its pump has not run yet.
Wait Yield();

} // namespace platform::async
