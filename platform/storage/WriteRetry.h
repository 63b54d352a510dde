#pragma once
// The state of a write that keeps failing (a full disk, a read-only folder): when to try again,
// and which failure and which recovery to report, so that a run of failures is logged once when
// it starts and once when it ends, not at every attempt.
//
// The delay between attempts starts at one second and doubles up to a minute. Times are
// seconds on whatever clock the owner uses; only differences matter.
namespace platform::storage {

class WriteRetry {
public:
    static constexpr double kFirstDelay = 1.0;
    static constexpr double kLongestDelay = 60.0;

    bool Failing() const { return m_Failures > 0; }
    int Failures() const { return m_Failures; }
    // True when a write may be tried at `now`: always, unless a failure asks to wait.
    bool Due(double now) const { return m_Failures == 0 || now >= m_NextTry; }
    // Records a failed attempt at `now`; true for the first failure of a run (the one to report).
    bool Failed(double now) {
        m_Delay = m_Failures == 0 ? kFirstDelay : (m_Delay * 2 > kLongestDelay ? kLongestDelay : m_Delay * 2);
        m_NextTry = now + m_Delay;
        return ++m_Failures == 1;
    }
    // Records a successful write; gives how many attempts had failed before it (0: nothing to report).
    int Succeeded() {
        int failures = m_Failures;
        m_Failures = 0;
        m_Delay = 0;
        return failures;
    }

private:
    int m_Failures = 0;
    double m_Delay = 0;
    double m_NextTry = 0;
};

} // namespace platform::storage
