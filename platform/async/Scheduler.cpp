/*
 * Resumes waiting coroutines and runs posted calls on the main thread, in two steps per frame.
 * OnFrameStart moves due timers and next-frame waits to m_Ready; Pump then tests the conditions
 * and runs what m_Ready holds as one batch. Each wait has a record, addressed by index and
 * generation, that goes from Waiting to Ready to Free. Other threads touch only the m_Incoming
 * queue, under its mutex, and the rest of the state belongs to the main thread.
 */
#include "platform/async/Scheduler.h"

#include "platform/async/Task.h"
#include "platform/log/Log.h"

#include <algorithm>

namespace platform::async {

namespace {
// Slack for clock sums that land a hair short of a due time.
constexpr double kTimeSlack = 1e-6;

// Logs whatever the body throws instead of letting it out, so one failing call or coroutine
// doesn't stop the rest of the batch.
template <class Body> void Guarded(const char* what, Body&& body) {
    try {
        body();
    } catch (const std::exception& e) {
        log::Exception(Format("{} threw: {}", what, e.what()));
    } catch (...) {
        log::Exception(Format("{} threw an unknown exception", what));
    }
}
} // namespace

// The constructing thread becomes the main thread, so the first use has to happen there.
Scheduler::Scheduler(Engine& engine) : m_Engine(engine), m_MainThread(std::this_thread::get_id()) {
    const Time& time = engine.GetTime();
    m_RealNow = m_RealBefore = time.UnscaledTime();
    m_ScaledNow = m_ScaledBefore = time.TimeSinceStart();
    m_FrameStartSystem = engine.AddSystem(FramePhase::TimeUpdate, [this] { OnFrameStart(); });
    m_PumpSystem = engine.AddSystem(FramePhase::Routines, [this] { Pump(); });
}

Scheduler::~Scheduler() {
    // Systems go first so that no frame step can call into a scheduler being torn down.
    m_Engine.RemoveSystem(m_FrameStartSystem);
    m_Engine.RemoveSystem(m_PumpSystem);
    DestroyTasks();
    // Coroutines of other kinds may still hold waits; they must not reach back here.
    for (Record& r : m_Records)
        if (r.state != WaitState::Free && r.wait) r.wait->m_Scheduler = nullptr;
}

Scheduler& Scheduler::Current() {
    return Engine::Get().Service<Scheduler>();
}

void Scheduler::DestroyTasks() {
    // Destroying a frame unlinks it; its locals may detach other tasks, which stay linked
    // and go in a later round.
    while (m_Tasks) {
        detail::PromiseBase& task = *m_Tasks;
        // The owner outlives the frame here, so its pointer is cleared before the frame is
        // destroyed.
        if (task.owner) {
            task.owner->m_Promise = nullptr;
            task.owner = nullptr;
        }
        task.self.destroy();
    }
}

void Scheduler::LinkTask(detail::PromiseBase& task) {
    task.scheduler = this;
    task.prev = nullptr;
    task.next = m_Tasks;
    if (m_Tasks) m_Tasks->prev = &task;
    m_Tasks = &task;
    ++m_TaskCount;
}

void Scheduler::UnlinkTask(detail::PromiseBase& task) {
    // A task that isn't linked here is ignored, so a second unlink can't lower the count twice.
    if (task.scheduler != this) return;
    if (task.prev)
        task.prev->next = task.next;
    else
        m_Tasks = task.next;
    if (task.next) task.next->prev = task.prev;
    task.prev = task.next = nullptr;
    task.scheduler = nullptr;
    --m_TaskCount;
}

size_t Scheduler::PendingCount() const {
    std::lock_guard lock(m_IncomingMutex);
    // Queued calls have their own counter because m_Ready also holds waits, which m_LiveRecords
    // already counts.
    return m_LiveRecords + m_QueuedCalls + m_Incoming.size();
}

void Scheduler::Post(std::function<void()> call) {
    if (!call) {
        log::Error("async: Post was given an empty call");
        return;
    }
    // The main thread owns m_Ready and needs no lock. A call posted while a batch runs waits for
    // the next pump.
    if (IsMainThread()) {
        m_Ready.push_back({{}, std::move(call)});
        ++m_QueuedCalls;
        return;
    }
    std::lock_guard lock(m_IncomingMutex);
    m_Incoming.push_back(std::move(call));
    m_HasIncoming.store(true, std::memory_order_release);
}

Scheduler::Record* Scheduler::Find(WaitId id) {
    if (!id || id.index >= m_Records.size()) return nullptr;
    Record& r = m_Records[id.index];
    // Records are reused, so the index alone isn't enough: an id from an earlier use has an older
    // generation and finds nothing.
    return r.generation == id.generation && r.state != WaitState::Free ? &r : nullptr;
}

Scheduler::WaitId Scheduler::Add(Wait& wait, std::coroutine_handle<> awaiting) {
    uint32_t index;
    if (!m_FreeRecords.empty()) {
        index = m_FreeRecords.back();
        m_FreeRecords.pop_back();
    } else {
        index = static_cast<uint32_t>(m_Records.size());
        m_Records.emplace_back();
    }
    Record& r = m_Records[index];
    r.awaiting = awaiting;
    r.wait = &wait;
    r.kind = wait.m_Kind;
    r.state = WaitState::Waiting;
    ++m_LiveRecords;
    WaitId id{index, r.generation};

    // Keeps the list latest first, so the next due timer is popped off the back. On equal times
    // the older sequence sits nearer the back: adding a second 3 to 5, 3, 1 gives 5, new 3, old 3,
    // 1, and the old one fires first.
    auto insertTimer = [&](std::vector<Timer>& timers, double due) {
        Timer t{due, m_Sequence++, id};
        auto later = [](const Timer& a, const Timer& b) {
            return a.due > b.due || (a.due == b.due && a.sequence > b.sequence);
        };
        timers.insert(std::lower_bound(timers.begin(), timers.end(), t, later), t);
    };
    switch (r.kind) {
    case WaitKind::RealTime:
        insertTimer(m_RealTimers, m_RealNow + wait.m_Seconds);
        break;
    case WaitKind::ScaledTime:
        insertTimer(m_ScaledTimers, m_ScaledNow + wait.m_Seconds);
        break;
    case WaitKind::NextFrame:
        // The stamp lets OnFrameStart release the wait only once the frame count has moved past
        // it.
        r.frame = m_Engine.GetTime().FrameCount();
        m_NextFrame.push_back(id);
        break;
    case WaitKind::Condition:
        m_Conditions.push_back(id);
        break;
    case WaitKind::Yield:
        MakeReady(id);
        break;
    }
    return id;
}

// Only queues the wait; the coroutine resumes later, in Run. The id must belong to a live record,
// since it isn't checked here.
void Scheduler::MakeReady(WaitId id) {
    m_Records[id.index].state = WaitState::Ready;
    m_Ready.push_back({id, {}});
}

void Scheduler::Free(WaitId id) {
    Record& r = m_Records[id.index];
    // Raising the generation makes every outstanding copy of this id stale. On wrap-around it
    // skips 0 and goes to 1.
    r = Record{
        {}, nullptr, 0, r.generation + 1 == 0 ? 1 : r.generation + 1, WaitKind::Yield, WaitState::Free};
    m_FreeRecords.push_back(id.index);
    --m_LiveRecords;
}

void Scheduler::RemoveTimer(WaitId id, WaitKind kind) {
    std::vector<Timer>* timers = kind == WaitKind::RealTime     ? &m_RealTimers
                                 : kind == WaitKind::ScaledTime ? &m_ScaledTimers
                                                                : nullptr;
    if (!timers) return;
    auto it = std::ranges::find_if(
        *timers, [&](const Timer& t) { return t.id.index == id.index && t.id.generation == id.generation; });
    if (it != timers->end()) timers->erase(it);
}

void Scheduler::Cancel(WaitId id) {
    Record* r = Find(id);
    if (!r || r->state != WaitState::Waiting) return; // already due: it completes normally
    r->wait->m_Canceled = true;
    // The timer must leave its list before the wait is made ready, or it would come due later and
    // queue the wait a second time.
    RemoveTimer(id, r->kind);
    MakeReady(id);
}

// Drops a wait without resuming its coroutine, whereas Cancel marks it canceled and lets it
// resume.
void Scheduler::Forget(WaitId id) {
    Record* r = Find(id);
    if (!r) return;
    if (r->state == WaitState::Waiting) RemoveTimer(id, r->kind);
    // Entries left in the other lists no longer match a live record and are skipped.
    Free(id);
}

void Scheduler::DrainIncoming() {
    // The flag spares frames without foreign posts the mutex. It is set and cleared under the
    // lock, so a post can't slip in between emptying the queue and clearing the flag.
    if (!m_HasIncoming.load(std::memory_order_acquire)) return;
    std::lock_guard lock(m_IncomingMutex);
    for (auto& call : m_Incoming)
        m_Ready.push_back({{}, std::move(call)});
    m_QueuedCalls += m_Incoming.size();
    m_Incoming.clear();
    m_HasIncoming.store(false, std::memory_order_relaxed);
}

void Scheduler::OnFrameStart() {
    const Time& time = m_Engine.GetTime();
    m_RealBefore = m_RealNow;
    m_ScaledBefore = m_ScaledNow;
    m_RealNow = time.UnscaledTime();
    m_ScaledNow = time.TimeSinceStart();
    DrainIncoming();

    // Timers that fell due during the last frame's time, in the order they did: each clock
    // moved linearly over the frame, so compare how far into it each timer came due.
    auto takeDue = [](std::vector<Timer>& timers, double now, std::vector<Timer>& out) {
        while (!timers.empty() && timers.back().due <= now + kTimeSlack) {
            out.push_back(timers.back());
            timers.pop_back();
        }
    };
    takeDue(m_RealTimers, m_RealNow, m_DueReal);
    takeDue(m_ScaledTimers, m_ScaledNow, m_DueScaled);
    if (!m_DueReal.empty() || !m_DueScaled.empty()) {
        // Puts both clocks on one 0 to 1 scale. If real time went from 10.0 to 10.1, a timer due
        // at 10.05 scores 0.5; if scaled time went from 5.0 to 5.05, one due at 5.01 scores 0.2
        // and goes first. A clock that stood still scores 0.
        auto fraction = [](double due, double before, double now) {
            return now > before ? (due - before) / (now - before) : 0.0;
        };
        size_t i = 0, j = 0;
        while (i < m_DueReal.size() || j < m_DueScaled.size()) {
            // Starts true only when the scaled list is used up; the fractions are compared only
            // while both lists have entries.
            bool real = j == m_DueScaled.size();
            if (!real && i < m_DueReal.size()) {
                double fr = fraction(m_DueReal[i].due, m_RealBefore, m_RealNow);
                double fs = fraction(m_DueScaled[j].due, m_ScaledBefore, m_ScaledNow);
                real = fr < fs || (fr == fs && m_DueReal[i].sequence < m_DueScaled[j].sequence);
            }
            MakeReady(real ? m_DueReal[i++].id : m_DueScaled[j++].id);
        }
        m_DueReal.clear();
        m_DueScaled.clear();
    }

    if (!m_NextFrame.empty()) {
        const int64_t frame = time.FrameCount();
        // Compacts the list in place: waits still pending slide forward in their order, while
        // released and stale ones drop out.
        size_t keep = 0;
        for (WaitId id : m_NextFrame) {
            Record* r = Find(id);
            if (!r || r->state != WaitState::Waiting) continue;
            if (r->frame < frame)
                MakeReady(id);
            else
                m_NextFrame[keep++] = id;
        }
        m_NextFrame.resize(keep);
    }
}

void Scheduler::CheckConditions() {
    // Conditions are user code: they may add waits (checked from the next frame) or cancel
    // some, and the record list may grow meanwhile, so look records up afresh each time.
    const size_t count = m_Conditions.size();
    size_t keep = 0;
    for (size_t i = 0; i < count; ++i) {
        WaitId id = m_Conditions[i];
        Record* r = Find(id);
        if (!r || r->state != WaitState::Waiting) continue;
        bool done = false;
        std::exception_ptr error;
        try {
            done = r->wait->m_Condition();
        } catch (...) {
            error = std::current_exception();
        }
        // The condition may have canceled or forgotten this very wait, or moved the records by
        // adding one, so the earlier pointer can't be trusted.
        r = Find(id);
        if (!r || r->state != WaitState::Waiting) continue;
        // A throwing condition ends the wait as well, with the exception stored in it.
        if (error) r->wait->m_Error = error;
        if (done || error)
            MakeReady(id);
        else
            m_Conditions[keep++] = id;
    }
    // Removes only the gap between the kept entries and those added during the loop. With count 4,
    // keep 2 and one addition, the new entry moves from index 4 to index 2.
    m_Conditions.erase(m_Conditions.begin() + static_cast<std::ptrdiff_t>(keep),
                       m_Conditions.begin() + static_cast<std::ptrdiff_t>(count));
}

void Scheduler::Pump() {
    // A call or coroutine in the batch could pump again, which would swap m_Batch while it is
    // being walked.
    if (m_Pumping) return;
    m_Pumping = true;
    DrainIncoming();
    if (!m_Conditions.empty()) CheckConditions();
    // What becomes due from here on lands in m_Ready and waits for the next frame.
    m_Batch.swap(m_Ready);
    for (Item& item : m_Batch)
        Run(item);
    // Must end up empty, because the next swap turns it into the new m_Ready.
    m_Batch.clear();
    m_Pumping = false;
}

void Scheduler::Run(Item& item) {
    if (item.call) {
        --m_QueuedCalls;
        Guarded("A call posted to the main thread", item.call);
        // Releases what the call captured now instead of at the end of the batch.
        item.call = nullptr;
        return;
    }
    Record* r = Find(item.id);
    if (!r || r->state != WaitState::Ready) return; // its coroutine was destroyed meanwhile
    std::coroutine_handle<> awaiting = r->awaiting;
    // Detach the wait and free the record before resuming: the coroutine may destroy the wait or
    // start another that reuses the slot. That is also why the handle was copied out first.
    r->wait->m_Id = {};
    Free(item.id);
    Guarded("A coroutine resumed by the async scheduler", [awaiting] { awaiting.resume(); });
}

} // namespace platform::async
