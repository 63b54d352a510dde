#include "app/FramePacer.h"

#include <thread>

namespace app {

void FramePacer::Wait(int fps) {
    Clock::time_point now = Clock::now();
    if (fps <= 0) {
        m_Next = now;
        return;
    }
    auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    m_Next += period;
    // A frame that ran long (or a stall) starts a new schedule rather than a burst of catch-up frames.
    if (m_Next < now - period) m_Next = now;
    if (m_Next > now) std::this_thread::sleep_until(m_Next);
}

} // namespace app
