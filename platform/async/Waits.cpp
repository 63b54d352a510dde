/*
 * Carries one co_await through its steps: await_ready decides whether the coroutine can go on at
 * once, await_suspend hands the wait to the scheduler, and await_resume returns or throws. The
 * functions at the end check their arguments and build the Wait in the caller's place, since it
 * can't be copied or moved.
 */
#include "platform/async/Waits.h"

#include "platform/async/Scheduler.h"
#include "platform/log/Format.h"

#include <cmath>
#include <stdexcept>

namespace platform::async {

using detail::WaitKind;

Wait::Wait(WaitKind kind, double seconds, std::function<bool()> condition, CancellationToken token)
    : m_Scheduler(&Scheduler::Current()), m_Condition(std::move(condition)), m_Token(std::move(token)),
      m_Seconds(seconds), m_Kind(kind) {}

Wait::~Wait() {
    // The coroutine was destroyed while it waited: the scheduler must not resume it.
    if (m_Scheduler && m_Id) m_Scheduler->Forget(m_Id);
}

bool Wait::await_ready() {
    // Tested before the kind, so a canceled token throws even for a delay of 0.
    if (m_Token.IsCancellationRequested()) {
        m_Canceled = true;
        return true;
    }
    switch (m_Kind) {
    case WaitKind::RealTime:
    case WaitKind::ScaledTime:
        return m_Seconds <= 0;
    case WaitKind::Condition:
        // An exception from this first check leaves the co_await directly, not through m_Error.
        return m_Condition();
    case WaitKind::NextFrame:
    case WaitKind::Yield:
        return false;
    }
    return false;
}

void Wait::await_suspend(std::coroutine_handle<> awaiting) {
    // The id has to be set before the callback is registered, because the callback does nothing
    // without one.
    m_Id = m_Scheduler->Add(*this, awaiting);
    if (m_Token.CanBeCanceled())
        m_Registration = m_Token.Register([this] {
            if (m_Scheduler && m_Id) m_Scheduler->Cancel(m_Id);
        });
}

void Wait::await_resume() {
    m_Registration.Unregister();
    // A failed condition wins over a cancellation when both happened.
    if (m_Error) std::rethrow_exception(m_Error);
    if (m_Canceled) throw OperationCanceledException();
}

Wait Delay(int milliseconds, CancellationToken token) {
    if (milliseconds < 0)
        throw std::invalid_argument(Format("Delay: negative milliseconds ({})", milliseconds));
    return Wait(WaitKind::RealTime, milliseconds / 1000.0, {}, std::move(token));
}

Wait DelayScaled(double seconds, CancellationToken token) {
    // Written as a negated comparison so that NaN, which compares false, is refused too.
    if (!(seconds >= 0) || std::isinf(seconds))
        throw std::invalid_argument(
            Format("DelayScaled: seconds must be finite and not negative ({})", seconds));
    return Wait(WaitKind::ScaledTime, seconds, {}, std::move(token));
}

Wait NextFrame(CancellationToken token) {
    return Wait(WaitKind::NextFrame, 0, {}, std::move(token));
}

Wait WaitUntil(std::function<bool()> condition, CancellationToken token) {
    if (!condition) throw std::invalid_argument("WaitUntil: the condition is empty");
    return Wait(WaitKind::Condition, 0, std::move(condition), std::move(token));
}

Wait Yield() {
    return Wait(WaitKind::Yield, 0, {}, {});
}

} // namespace platform::async
