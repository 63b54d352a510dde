#pragma once
// Where frame time comes from: the monotonic clock in the game, a virtual one in tests and
// headless runs (each frame advances it by a fixed step, so runs are reproducible).
#include <chrono>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since some fixed point; called once at the start of every frame.
    virtual double Tick() = 0;
    // Seconds now, without advancing anything.
    virtual double Now() const = 0;
};

class MonotonicClock final : public Clock {
public:
    double Tick() override { return Now(); }
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_Start).count();
    }

private:
    std::chrono::steady_clock::time_point m_Start = std::chrono::steady_clock::now();
};

class VirtualClock final : public Clock {
public:
    explicit VirtualClock(double step = 1.0 / 60.0) : m_Step(step) {}
    double Tick() override { return m_Now += m_Step; }
    double Now() const override { return m_Now; }
    void SetStep(double step) { m_Step = step; }
    double Step() const { return m_Step; }
    // Moves time on outside a frame (the next frame then sees a longer delta).
    void Advance(double seconds) { m_Now += seconds; }

private:
    double m_Step;
    double m_Now = 0;
};

} // namespace platform
