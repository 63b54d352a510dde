#pragma once
// Holds the real loop to the engine's target frame rate by sleeping, never spinning.
#include <chrono>

namespace app {

class FramePacer {
public:
    // Sleeps until the next frame is due at `fps` frames a second; no wait when fps <= 0.
    void Wait(int fps);

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point m_Next = Clock::now();
};

} // namespace app
