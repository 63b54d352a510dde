#pragma once
// The engine's async scheduler: resumes waiting task coroutines and runs posted calls in the
// Routines phase (after the core's routines), in the order they became due. Whatever becomes
// due while it pumps waits for the next frame. Made on first use; with the engine it destroys
// every unfinished task coroutine, which then never completes.
#include "platform/async/Waits.h"
#include "platform/core/Engine.h"

#include <atomic>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::async {

namespace detail {
struct PromiseBase;
}

class Scheduler final : public EngineService {
public:
    explicit Scheduler(Engine& engine);
    ~Scheduler() override;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // The scheduler of the running engine; throws std::logic_error when none runs.
    static Scheduler& Current();

    // Queues `call` for the next pump. Safe from any thread once the scheduler exists.
    void Post(std::function<void()> call);
    // The main thread is the one that made this scheduler.
    bool IsMainThread() const { return std::this_thread::get_id() == m_MainThread; }

    // Waits not yet resumed plus calls not yet run.
    size_t PendingCount() const;
    // Task coroutines that have not finished, held or detached.
    size_t RunningTaskCount() const { return m_TaskCount; }

private:
    friend class Wait;
    friend struct detail::PromiseBase;
    using WaitId = detail::WaitId;
    using WaitKind = detail::WaitKind;

    enum class WaitState : uint8_t { Free, Waiting, Ready };
    struct Record {
        std::coroutine_handle<> awaiting;
        Wait* wait = nullptr;
        int64_t frame = 0; // when a next-frame wait began
        uint32_t generation = 1;
        WaitKind kind = WaitKind::Yield;
        WaitState state = WaitState::Free;
    };
    struct Timer {
        double due;
        uint64_t sequence;
        WaitId id;
    };
    struct Item { // a wait to resume, or a posted call
        WaitId id;
        std::function<void()> call;
    };

    WaitId Add(Wait& wait, std::coroutine_handle<> awaiting);
    void Cancel(WaitId id);
    void Forget(WaitId id);
    void LinkTask(detail::PromiseBase& task);
    void UnlinkTask(detail::PromiseBase& task);

    Record* Find(WaitId id);
    void MakeReady(WaitId id);
    void Free(WaitId id);
    void RemoveTimer(WaitId id, WaitKind kind);
    void OnFrameStart();
    void Pump();
    void DrainIncoming();
    void CheckConditions();
    void Run(Item& item);
    void DestroyTasks();

    Engine& m_Engine;
    std::thread::id m_MainThread;
    Engine::SystemId m_FrameStartSystem = 0;
    Engine::SystemId m_PumpSystem = 0;

    std::vector<Record> m_Records;
    std::vector<uint32_t> m_FreeRecords;
    size_t m_LiveRecords = 0;
    // Timers sorted latest first, so that due ones come off the back.
    std::vector<Timer> m_RealTimers;
    std::vector<Timer> m_ScaledTimers;
    std::vector<Timer> m_DueReal; // scratch, reused every frame
    std::vector<Timer> m_DueScaled;
    std::vector<WaitId> m_NextFrame;
    std::vector<WaitId> m_Conditions;
    std::vector<Item> m_Ready; // due, in the order they became due
    std::vector<Item> m_Batch; // what the current pump runs
    size_t m_QueuedCalls = 0;
    uint64_t m_Sequence = 0;

    double m_RealNow = 0;
    double m_ScaledNow = 0;
    double m_RealBefore = 0; // the clocks at the previous frame start
    double m_ScaledBefore = 0;

    mutable std::mutex m_IncomingMutex;
    std::vector<std::function<void()>> m_Incoming; // posted from other threads
    std::atomic<bool> m_HasIncoming{false};

    detail::PromiseBase* m_Tasks = nullptr; // every unfinished task coroutine
    size_t m_TaskCount = 0;
    bool m_Pumping = false;
};

} // namespace platform::async
