#pragma once
// A few threads kept for the frame's data-parallel loops. A run hands out task indices to the
// workers and the calling thread alike and returns once every task is done, so the caller sees
// all their writes. The threads start at the first run that needs them and stop with the pool.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class WorkerPool {
public:
    // `workers` threads beside the caller; 0 runs every task on the calling thread.
    explicit WorkerPool(int workers) : m_WorkerCount(workers > 0 ? workers : 0) {}
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int Workers() const { return m_WorkerCount; }

    // Calls task(i) once for every i in [0, count), in no set order and on any of the threads.
    // Tasks must not throw, nor start another run of this pool.
    template <class Task> void Run(size_t count, Task& task) {
        Dispatch(
            count, [](void* t, size_t i) { (*static_cast<Task*>(t))(i); }, &task);
    }

private:
    using Call = void (*)(void*, size_t);
    void Dispatch(size_t count, Call call, void* task);
    void Drain();
    void Loop();

    int m_WorkerCount;
    std::vector<std::thread> m_Threads;
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::condition_variable m_Done;
    uint64_t m_Generation = 0; // one per run, so a worker takes part in each run once
    int m_Busy = 0;            // workers not yet through the current run
    bool m_Stop = false;
    Call m_Call = nullptr;
    void* m_Task = nullptr;
    size_t m_Count = 0;
    std::atomic<size_t> m_Next{0};
};

} // namespace platform
