/*
 * Dispatch publishes a run under the mutex, then the caller and the workers claim indices in Drain
 * from one atomic counter. Loop recognises a new run by its generation number and reports back
 * through m_Busy. The pool holds a single run's state, so runs must not overlap.
 */
#include "platform/core/WorkerPool.h"

namespace platform {

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(m_Mutex);
        m_Stop = true;
    }
    m_Wake.notify_all();
    for (std::thread& t : m_Threads)
        t.join();
}

void WorkerPool::Dispatch(size_t count, Call call, void* task) {
    if (count == 0) return;
    if (m_WorkerCount == 0 || count == 1) {
        for (size_t i = 0; i < count; ++i)
            call(task, i);
        return;
    }
    if (m_Threads.empty()) {
        m_Threads.reserve(static_cast<size_t>(m_WorkerCount));
        for (int i = 0; i < m_WorkerCount; ++i)
            m_Threads.emplace_back([this] { Loop(); });
    }
    {
        std::lock_guard lock(m_Mutex);
        m_Call = call;
        m_Task = task;
        m_Count = count;
        m_Next.store(0, std::memory_order_relaxed);
        // Counts every worker, even one that wakes too late for a task, so none can still be
        // reading m_Call or m_Count when the next run replaces them.
        m_Busy = m_WorkerCount;
        ++m_Generation;
    }
    m_Wake.notify_all();
    Drain();
    std::unique_lock lock(m_Mutex);
    m_Done.wait(lock, [this] { return m_Busy == 0; });
}

void WorkerPool::Drain() {
    // Each thread overshoots once: 3 tasks on two workers and the caller leave the counter at 6.
    for (size_t i = m_Next.fetch_add(1, std::memory_order_relaxed); i < m_Count;
         i = m_Next.fetch_add(1, std::memory_order_relaxed))
        m_Call(m_Task, i);
}

void WorkerPool::Loop() {
    // The first run is generation 1, so a thread that starts late still joins it.
    uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock lock(m_Mutex);
            m_Wake.wait(lock, [&] { return m_Stop || m_Generation != seen; });
            if (m_Stop) return;
            seen = m_Generation;
        }
        Drain();
        std::lock_guard lock(m_Mutex);
        if (--m_Busy == 0) m_Done.notify_one();
    }
}

} // namespace platform
