#pragma once
// Callbacks that the simulated SDKs deliver on a later frame, as a real SDK answers from its own
// thread by posting to the main loop. Calls run in the order they were posted; a call posted while
// others run waits for its own frame. Idle frames allocate nothing.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace platform::sdk {

class PendingCalls {
public:
    void Post(int64_t dueFrame, std::function<void()> call) {
        m_Calls.push_back({dueFrame, std::move(call)});
    }

    void RunDue(int64_t frame) {
        if (m_Calls.empty()) return;
        m_Running.clear();
        size_t kept = 0;
        for (size_t i = 0; i < m_Calls.size(); ++i) {
            if (m_Calls[i].due <= frame)
                m_Running.push_back(std::move(m_Calls[i].call));
            else if (kept++ != i)
                m_Calls[kept - 1] = std::move(m_Calls[i]);
        }
        m_Calls.resize(kept);
        for (auto& call : m_Running)
            if (call) call();
        m_Running.clear();
    }

    size_t Size() const { return m_Calls.size(); }
    void Clear() { m_Calls.clear(); }

private:
    struct Entry {
        int64_t due;
        std::function<void()> call;
    };
    std::vector<Entry> m_Calls;
    std::vector<std::function<void()>> m_Running;
};

// Outcomes a test scripts one attempt at a time; once the script is used up, every attempt gets
// the standing outcome.
template <class T> class ScriptedOutcomes {
public:
    explicit ScriptedOutcomes(T standing) : m_Standing(std::move(standing)) {}
    void Script(std::vector<T> outcomes) {
        m_Script = std::move(outcomes);
        m_Next = 0;
    }
    void SetStanding(T outcome) { m_Standing = std::move(outcome); }
    T Next() { return m_Next < m_Script.size() ? m_Script[m_Next++] : m_Standing; }
    size_t Remaining() const { return m_Script.size() - m_Next; }

private:
    T m_Standing;
    std::vector<T> m_Script;
    size_t m_Next = 0;
};

} // namespace platform::sdk
