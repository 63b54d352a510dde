/*
 * Keeps the life of a task coroutine straight between its promise, the Task that holds it and the
 * scheduler. A promise links itself to the scheduler when made and is unlinked at its final
 * suspend, or by its destructor if still linked. The outcome is stored in the promise, where the
 * Task reads it.
 */
#include "platform/async/Task.h"

#include "platform/async/CancellationToken.h"
#include "platform/async/Scheduler.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace platform::async::detail {

PromiseBase::PromiseBase() {
    if (Engine* engine = Engine::TryGet()) engine->Service<Scheduler>().LinkTask(*this);
}

PromiseBase::~PromiseBase() {
    if (scheduler) scheduler->UnlinkTask(*this);
}

std::coroutine_handle<>
PromiseBase::FinalAwaiter::await_suspend(std::coroutine_handle<> self) const noexcept {
    PromiseBase& p = promise;
    // Still Running here means that no exception escaped, as unhandled_exception sets Faulted or
    // Canceled first.
    if (p.state == TaskState::Running) p.state = TaskState::Succeeded;
    if (p.scheduler) p.scheduler->UnlinkTask(p);
    // Hands control straight to the awaiting coroutine; this frame stays suspended, so its result
    // can still be read through the Task.
    if (p.continuation) return std::exchange(p.continuation, {});
    if (p.detached) {
        p.ReportIfUnobserved();
        // No Task is left to free the frame. It holds both p and this awaiter, so nothing may
        // touch them afterwards.
        self.destroy();
    }
    return std::noop_coroutine();
}

void PromiseBase::unhandled_exception() noexcept {
    error = std::current_exception();
    try {
        // Rethrown only to sort it by type; error already keeps it.
        throw;
    } catch (const OperationCanceledException&) {
        state = TaskState::Canceled;
    } catch (...) {
        state = TaskState::Faulted;
    }
}

void PromiseBase::ReportIfUnobserved() noexcept {
    // Cancellation is an expected way to end; only real failures are worth a log line.
    if (state != TaskState::Faulted || observed) return;
    observed = true;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        log::Exception(Format("Unobserved exception in an async task: {}", e.what()));
    } catch (...) {
        log::Exception("Unobserved unknown exception in an async task");
    }
}

std::exception_ptr TaskBase::Exception() const {
    if (!m_Promise) return {};
    m_Promise->observed = true;
    return m_Promise->error;
}

void TaskBase::ThrowUnlessSucceeded() const {
    if (!m_Promise) throw std::logic_error("the Task is empty (moved from, or ended with its engine)");
    if (m_Promise->state == TaskState::Running) throw std::logic_error("the Task has not finished yet");
    if (m_Promise->error) {
        m_Promise->observed = true;
        std::rethrow_exception(m_Promise->error);
    }
}

void TaskBase::Release() noexcept {
    if (!m_Promise) return;
    PromiseBase& p = *std::exchange(m_Promise, nullptr);
    p.owner = nullptr;
    if (p.state != TaskState::Running) {
        p.ReportIfUnobserved();
        p.self.destroy();
    } else {
        // Whoever awaited it holds this Task, so it is going too: nobody is left to resume.
        p.detached = true;
        p.continuation = {};
    }
}

} // namespace platform::async::detail
