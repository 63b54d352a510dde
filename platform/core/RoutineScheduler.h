/*
 * Keeps coroutines and delayed calls in two separate vectors, each item tagged with a host and a
 * name so that work can be ended by either. Start hands out a RoutineHandle, which Stop, IsRunning
 * and HostOf take back; a delayed call has no handle and is reached by host and name alone. The
 * phase methods are the owner's way to move the work on.
 */
#pragma once
// Owns every running routine and every deferred call, and resumes them at their phase.
#include "platform/core/Routine.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Component;
class Time;

class RoutineScheduler {
public:
    // Holds a reference, not a copy, so the Time object must outlive the scheduler.
    explicit RoutineScheduler(const Time& time) : m_Time(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component* host, std::string_view name, Routine routine);
    void Stop(RoutineHandle handle);
    void StopByName(const Component* host, std::string_view name);
    void StopAll(const Component* host);
    bool IsRunning(RoutineHandle handle) const;
    size_t RunningCount() const { return m_Running; }

    void Invoke(Component* host, std::string_view name, double delay, double repeat,
                std::function<void()> call);
    void CancelInvoke(const Component* host, std::string_view name); // empty name: all of the host's
    bool IsInvoking(const Component* host, std::string_view name) const;

    void RunRoutinesPhase();
    void RunEndOfFrame();
    void DestroyAll();

    // For nested routines: the host of a running routine.
    Component* HostOf(RoutineHandle handle) const;

private:
    struct Entry {
        Routine::CoroutineHandle coroutine;
        Component* host = nullptr;
        std::string name;
        uint32_t generation = 1;
        int64_t waitFrame = 0; // frame in which the current wait began
        bool alive = false;
        bool resuming = false;
        bool stopRequested = false;
    };
    struct Deferred {
        Component* host;
        std::string name;
        double due;
        double repeat; // <= 0: once
        std::function<void()> call;
        bool cancelled = false;
    };

    Entry* Find(RoutineHandle handle);
    const Entry* Find(RoutineHandle handle) const;
    // Takes an index because growth of m_Entries may move the entries: a reference held across
    // such growth would dangle, an index still finds its slot.
    void Resume(uint32_t index);
    void Finish(uint32_t index);
    bool WaitOver(const Entry& e, bool endOfFrame) const;
    void WakeWaitersOn(RoutineHandle finished);
    void Retire(Deferred& d);

    const Time& m_Time;
    std::vector<Entry> m_Entries;
    std::vector<uint32_t> m_Free;
    size_t m_Running = 0;
    std::vector<Deferred> m_Deferred;
    bool m_RunningDeferred = false;
};

} // namespace platform
