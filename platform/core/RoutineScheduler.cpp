/*
 * Runs routines and delayed calls for their host components. Routines live in reusable slots:
 * Start fills one and resumes it at once, the two Run methods resume those whose wait is over, and
 * Finish frees the slot and wakes the routines waiting on it. Delayed calls sit in a separate list
 * with a due time. The counters on the host must match both lists, because StopAll and
 * CancelInvoke skip their search when a counter is 0. Resumed code can start or stop routines, so
 * references into the slots must be fetched again afterwards.
 */
#include "platform/core/RoutineScheduler.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"

namespace platform {

namespace detail {

void RoutinePromise::unhandled_exception() {
    try {
        // Throwing again is how the type of the current exception is found. Nothing leaves this
        // method, so the coroutine moves on to its final suspend and is finished like one that
        // returned.
        throw;
    } catch (const std::exception& e) {
        log::Exception(std::string("Routine failed: ") + e.what());
    } catch (...) {
        log::Exception("Routine failed with an unknown exception");
    }
}

SuspendWithWait RoutinePromise::await_transform(WaitForSeconds w) {
    // Stored as a point in time: a wait of 0.5 at 10.0 gives 10.5. The wait therefore ends on the
    // first check at or after that time.
    wait = {WaitKind::Seconds, Engine::Get().GetTime().TimeSinceStart() + w.seconds, {}, {}};
    return {};
}

SuspendWithWait RoutinePromise::await_transform(WaitForSecondsRealtime w) {
    wait = {WaitKind::SecondsRealtime, Engine::Get().GetTime().UnscaledTime() + w.seconds, {}, {}};
    return {};
}

RoutineHandle StartNested(RoutinePromise& parent, Routine child) {
    RoutineScheduler& scheduler = Engine::Get().Routines();
    // The child shares the parent's host but has no name, so StopAll reaches it while StopByName
    // with the parent's name does not. Stopping the parent leaves the child running.
    return scheduler.Start(scheduler.HostOf(parent.self), {}, std::move(child));
}

} // namespace detail

RoutineScheduler::~RoutineScheduler() {
    DestroyAll();
}

// The pointer is good until m_Entries grows, so do not keep it across a Start or Resume.
RoutineScheduler::Entry* RoutineScheduler::Find(RoutineHandle handle) {
    if (handle.index >= m_Entries.size()) return nullptr;
    Entry& e = m_Entries[handle.index];
    return e.alive && e.generation == handle.generation ? &e : nullptr;
}

const RoutineScheduler::Entry* RoutineScheduler::Find(RoutineHandle handle) const {
    return const_cast<RoutineScheduler*>(this)->Find(handle);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return Find(handle) != nullptr;
}

Component* RoutineScheduler::HostOf(RoutineHandle handle) const {
    const Entry* e = Find(handle);
    return e ? e->host : nullptr;
}

RoutineHandle RoutineScheduler::Start(Component* host, std::string_view name, Routine routine) {
    // From here on the coroutine belongs to this method, so a refusal below must destroy it.
    Routine::CoroutineHandle coroutine = routine.Release();
    if (!coroutine) return {};
    if (!host || !host->IsActiveAndEnabled()) {
        log::Errorf("Routine '{}' couldn't be started because its host '{}' is not active", name,
                    host ? host->GetObject().Path() : std::string("(none)"));
        coroutine.destroy();
        return {};
    }
    uint32_t index;
    if (!m_Free.empty()) {
        index = m_Free.back();
        m_Free.pop_back();
    } else {
        index = static_cast<uint32_t>(m_Entries.size());
        m_Entries.emplace_back();
    }
    Entry& e = m_Entries[index];
    e.coroutine = coroutine;
    e.host = host;
    e.name = std::string(name);
    e.alive = true;
    e.resuming = false;
    e.stopRequested = false;
    RoutineHandle self{index, e.generation};
    // Must precede Resume, since a nested start during the first run looks up the host through
    // self.
    coroutine.promise().self = self;
    ++m_Running;
    ++host->m_RoutineCount;
    // Comes after the counters, because the routine may end during this call and Finish lowers
    // them. The handle returned may then already be out of date.
    Resume(index);
    return self;
}

void RoutineScheduler::Resume(uint32_t index) {
    // Loops only when the routine waits on one that is no longer running; there would be no later
    // event to wake it.
    for (;;) {
        Routine::CoroutineHandle coroutine = m_Entries[index].coroutine;
        // While this is set Stop merely leaves a request, as a coroutine must not be destroyed
        // while it is running. The request is honoured once it suspends.
        m_Entries[index].resuming = true;
        coroutine.resume();
        Entry& e = m_Entries[index]; // the vector may have grown meanwhile
        e.resuming = false;
        if (coroutine.promise().finished || e.stopRequested) {
            Finish(index);
            return;
        }
        // Remembers the frame of the suspension, so that WaitOver can hold the routine until a
        // later one.
        e.waitFrame = m_Time.FrameCount();
        const RoutineWait& wait = coroutine.promise().wait;
        // Waiting on a routine that already ended (or never started) goes straight on.
        if (wait.kind == WaitKind::Routine && !IsRunning(wait.other)) continue;
        return;
    }
}

void RoutineScheduler::Finish(uint32_t index) {
    Entry& e = m_Entries[index];
    // Taken before the generation changes, since the waiters hold the old handle.
    RoutineHandle self{index, e.generation};
    e.coroutine.destroy();
    e.coroutine = {};
    e.alive = false;
    if (e.host) --e.host->m_RoutineCount;
    e.host = nullptr;
    e.name.clear();
    // Makes existing handles to this slot stale. Zero is skipped on wrap-around because it means
    // no routine.
    if (++e.generation == 0) e.generation = 1;
    m_Free.push_back(index);
    --m_Running;
    // Comes last: a woken routine may start another that takes this slot or moves the vector, so e
    // must not be used after it.
    WakeWaitersOn(self);
}

void RoutineScheduler::WakeWaitersOn(RoutineHandle finished) {
    for (uint32_t i = 0; i < m_Entries.size(); ++i) {
        Entry& e = m_Entries[i];
        // A routine that is running now is left out; if it goes on to wait for the finished one,
        // the loop in Resume notices.
        if (!e.alive || e.resuming) continue;
        const RoutineWait& w = e.coroutine.promise().wait;
        if (w.kind == WaitKind::Routine && w.other == finished) Resume(i);
    }
}

// A handle to a routine that has ended is ignored, so stopping twice does no harm.
void RoutineScheduler::Stop(RoutineHandle handle) {
    Entry* e = Find(handle);
    if (!e) return;
    if (e->resuming)
        e->stopRequested = true;
    else
        Finish(handle.index);
}

// Stops all of the host's routines with this name, not just the first.
void RoutineScheduler::StopByName(const Component* host, std::string_view name) {
    for (uint32_t i = 0; i < m_Entries.size(); ++i) {
        Entry& e = m_Entries[i];
        if (e.alive && e.host == host && e.name == name) Stop({i, e.generation});
    }
}

void RoutineScheduler::StopAll(const Component* host) {
    if (!host || host->m_RoutineCount == 0) return;
    for (uint32_t i = 0; i < m_Entries.size(); ++i) {
        Entry& e = m_Entries[i];
        if (e.alive && e.host == host) Stop({i, e.generation});
    }
}

bool RoutineScheduler::WaitOver(const Entry& e, bool endOfFrame) const {
    const RoutineWait& w = e.coroutine.promise().wait;
    // Tested before the frame check, so a wait begun in this frame can end at the end of this same
    // frame.
    if (w.kind == WaitKind::EndOfFrame) return endOfFrame;
    // Other waits need a later frame: WaitForSeconds{0} begun in frame 7 ends in frame 8 at the
    // earliest, and conditions are not called before then.
    if (endOfFrame || m_Time.FrameCount() <= e.waitFrame) return false;
    switch (w.kind) {
    case WaitKind::NextFrame:
        return true;
    case WaitKind::Seconds:
        return m_Time.TimeSinceStart() >= w.until;
    case WaitKind::SecondsRealtime:
        return m_Time.UnscaledTime() >= w.until;
    case WaitKind::Until:
        // An empty condition counts as false here, so this wait does not end by itself; in While
        // it also counts as false and ends the wait.
        return w.condition && w.condition();
    case WaitKind::While:
        return !w.condition || !w.condition();
    // Waits on another routine land here: WakeWaitersOn ends them, not the polling.
    default:
        return false;
    }
}

void RoutineScheduler::RunRoutinesPhase() {
    // The count is fixed at the start, so slots added during the pass are left for the next one. A
    // reused slot is held back by its waitFrame.
    for (uint32_t i = 0, n = static_cast<uint32_t>(m_Entries.size()); i < n; ++i) {
        Entry& e = m_Entries[i];
        if (e.alive && !e.resuming && !e.stopRequested && WaitOver(e, false)) Resume(i);
    }
    if (m_Deferred.empty()) return;
    double now = m_Time.TimeSinceStart();
    m_RunningDeferred = true;
    for (size_t i = 0, n = m_Deferred.size(); i < n; ++i) {
        if (m_Deferred[i].cancelled || now < m_Deferred[i].due) continue;
        if (m_Deferred[i].repeat > 0) {
            // Counts on from the old due time, not from now, so lateness does not add up: due 1.0
            // with repeat 0.5, run at 1.02, is next due at 1.5. At most one call is made in a
            // pass, even when several are overdue.
            m_Deferred[i].due += m_Deferred[i].repeat;
            auto call = m_Deferred[i].call; // the list may grow while it runs
            call();
        } else {
            auto call = std::move(m_Deferred[i].call);
            // Retired before it runs, so IsInvoking no longer reports it during the call and the
            // call may destroy its host.
            Retire(m_Deferred[i]);
            call();
        }
    }
    m_RunningDeferred = false;
    // Entries are removed only after the loop, since erasing earlier would shift the indexes still
    // to be visited.
    std::erase_if(m_Deferred, [](const Deferred& d) { return d.cancelled; });
}

void RoutineScheduler::RunEndOfFrame() {
    for (uint32_t i = 0, n = static_cast<uint32_t>(m_Entries.size()); i < n; ++i) {
        Entry& e = m_Entries[i];
        // Each slot is visited once, so a routine that waits for the end of the frame again is
        // resumed in the next frame.
        if (e.alive && !e.resuming && !e.stopRequested && WaitOver(e, true)) Resume(i);
    }
}

void RoutineScheduler::Invoke(Component* host, std::string_view name, double delay, double repeat,
                              std::function<void()> call) {
    if (!host || !call) return;
    ++host->m_InvokeCount;
    // The call runs in a later RunRoutinesPhase even when delay is 0, not from here. A repeat of 0
    // makes it run once.
    m_Deferred.push_back({host, std::string(name), m_Time.TimeSinceStart() + delay, repeat, std::move(call)});
}

void RoutineScheduler::CancelInvoke(const Component* host, std::string_view name) {
    if (!host || host->m_InvokeCount == 0) return;
    // An empty name matches all of the host's calls.
    for (auto& d : m_Deferred)
        if (d.host == host && !d.cancelled && (name.empty() || d.name == name)) Retire(d);
    // A cancel from inside a delayed call just marks the entries, and RunRoutinesPhase removes
    // them after its loop.
    if (!m_RunningDeferred) std::erase_if(m_Deferred, [](const Deferred& d) { return d.cancelled; });
}

bool RoutineScheduler::IsInvoking(const Component* host, std::string_view name) const {
    for (const auto& d : m_Deferred)
        if (d.host == host && !d.cancelled && (name.empty() || d.name == name)) return true;
    return false;
}

void RoutineScheduler::Retire(Deferred& d) {
    // The host may be gone before the list is swept: forget it now.
    d.cancelled = true;
    if (d.host) --d.host->m_InvokeCount;
    d.host = nullptr;
}

void RoutineScheduler::DestroyAll() {
    // Destroys coroutines directly and not through Finish, so no waiting routine is woken during
    // the teardown.
    for (auto& e : m_Entries)
        if (e.alive) {
            e.coroutine.destroy();
            e.alive = false;
            if (e.host) --e.host->m_RoutineCount;
        }
    m_Entries.clear();
    m_Free.clear();
    m_Running = 0;
    // An entry already retired has no host any more, so its host's counter is not lowered twice.
    for (auto& d : m_Deferred)
        Retire(d);
    m_Deferred.clear();
}

} // namespace platform
