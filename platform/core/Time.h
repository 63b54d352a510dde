/*
 * Holds the clock values that Engine, as a friend, writes and everyone else reads. Outside code
 * can change just the time scale and the two step limits, through setters that keep them in range.
 */
#pragma once
// Frame time. Inside a fixed step DeltaTime() answers the fixed step, as components expect.
#include <cstdint>

namespace platform {

class Time {
public:
    float DeltaTime() const { return m_InFixedStep ? m_FixedDeltaTime : m_DeltaTime; }
    float UnscaledDeltaTime() const { return m_UnscaledDeltaTime; }
    // Switches to the fixed clock along with DeltaTime(), so both agree within a step; the
    // unscaled and realtime clocks don't switch.
    double TimeSinceStart() const { return m_InFixedStep ? m_FixedTime : m_Time; }
    double UnscaledTime() const { return m_UnscaledTime; }
    double RealtimeSinceStartup() const { return m_Realtime; }
    double FixedTime() const { return m_FixedTime; }
    float FixedDeltaTime() const { return m_FixedDeltaTime; }
    float MaximumDeltaTime() const { return m_MaximumDeltaTime; }
    float TimeScale() const { return m_TimeScale; }
    int64_t FrameCount() const { return m_FrameCount; }
    bool InFixedStep() const { return m_InFixedStep; }

    // Negative scales become 0, so -1 stops scaled time instead of running it backwards.
    void SetTimeScale(float scale) { m_TimeScale = scale < 0 ? 0 : scale; }
    // Zero, negative and NaN values fail the test and leave the old step in place.
    void SetFixedDeltaTime(float dt) {
        if (dt > 0) m_FixedDeltaTime = dt;
    }
    void SetMaximumDeltaTime(float dt) {
        if (dt > 0) m_MaximumDeltaTime = dt;
    }

private:
    friend class Engine;
    float m_DeltaTime = 0;
    float m_UnscaledDeltaTime = 0;
    double m_Time = 0;
    double m_UnscaledTime = 0;
    double m_Realtime = 0;
    double m_FixedTime = 0;
    double m_FixedAccumulator = 0;
    float m_FixedDeltaTime = 0.02f;
    float m_MaximumDeltaTime = 1.0f / 3.0f;
    float m_TimeScale = 1;
    int64_t m_FrameCount = 0;
    bool m_InFixedStep = false;
};

} // namespace platform
