// One frame, phase by phase. The order here is the order of FramePhases.h.
#include "platform/core/Component.h"
#include "platform/core/Engine.h"

#include <algorithm>

namespace platform {

void Engine::Step() {
    // TimeUpdate
    m_Phase = FramePhase::TimeUpdate;
    double now = m_Clock->Tick();
    // Measured from the previous tick, or from the engine's construction for the first frame. A
    // clock that steps back gives 0, not a negative delta.
    double unscaled = std::max(0.0, now - m_LastClock);
    m_LastClock = now;
    m_Time.m_UnscaledDeltaTime = static_cast<float>(unscaled);
    // The cap applies before scaling: with a maximum of 0.1 and a scale of 0.5, a stall of 2 s
    // gives 0.05, while unscaled time moves on by the full 2.
    m_Time.m_DeltaTime =
        std::min(static_cast<float>(unscaled), m_Time.m_MaximumDeltaTime) * m_Time.m_TimeScale;
    m_Time.m_Time += m_Time.m_DeltaTime;
    m_Time.m_UnscaledTime += unscaled;
    m_Time.m_Realtime = now;
    ++m_Time.m_FrameCount;
    RunSystems(FramePhase::TimeUpdate);

    RunPhase(FramePhase::SecondHook);

    // Fixed steps catch scaled time up in whole steps; at time scale 0 none run.
    RunPendingStarts();
    m_Time.m_FixedAccumulator += m_Time.m_DeltaTime;
    const double fixedDt = m_Time.m_FixedDeltaTime;
    // The small tolerance lets a remainder that rounding left just short count as a whole step.
    // With steps of 0.02 and a delta of 0.05, two steps run and 0.01 carries over.
    while (m_Time.m_FixedAccumulator + 1e-7 >= fixedDt) {
        m_Time.m_FixedAccumulator -= fixedDt;
        m_Time.m_FixedTime += fixedDt;
        m_Time.m_InFixedStep = true;
        RunPhase(FramePhase::FixedPhysics);
        RunPhase(FramePhase::FixedContacts);
        m_Phase = FramePhase::FixedUpdate;
        m_FixedList.ForEach([](Component* c) { c->FixedUpdate(); });
        RunSystems(FramePhase::FixedUpdate);
        m_Time.m_InFixedStep = false;
    }
    // That tolerance can leave a tiny negative remainder.
    m_Time.m_FixedAccumulator = std::max(0.0, m_Time.m_FixedAccumulator);

    RunPhase(FramePhase::PreUpdate);
    RunPhase(FramePhase::NextFrameHook);

    m_Phase = FramePhase::Update;
    // Starts whatever the fixed steps and hooks enabled, ahead of its first Update.
    RunPendingStarts();
    m_UpdateList.ForEach([](Component* c) { c->Update(); });
    RunSystems(FramePhase::Update);

    m_Phase = FramePhase::Routines;
    m_Routines.RunRoutinesPhase();
    RunSystems(FramePhase::Routines);

    RunPhase(FramePhase::FrameHook);

    m_Phase = FramePhase::LateUpdate;
    m_LateList.ForEach([](Component* c) { c->LateUpdate(); });
    RunSystems(FramePhase::LateUpdate);

    RunPhase(FramePhase::Render);

    m_Phase = FramePhase::EndOfFrame;
    m_Routines.RunEndOfFrame();
    RunSystems(FramePhase::EndOfFrame);
    ProcessDestroys();
    m_Scenes.ProcessLoads();
    // Loading may queue destroys of its own; this pass finishes them within the same frame.
    ProcessDestroys();
}

void Engine::RunPhase(FramePhase phase) {
    m_Phase = phase;
    RunSystems(phase);
}

} // namespace platform
