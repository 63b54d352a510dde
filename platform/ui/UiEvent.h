#pragma once
// A list of callbacks, such as a button's onClick. Listeners may add or remove listeners while
// it fires: removed ones stop at once, added ones wait for the next Invoke.
#include <functional>
#include <vector>

namespace platform::ui {

class UiEvent {
public:
    using Listener = std::function<void()>;

    int AddListener(Listener listener) {
        m_Listeners.push_back({m_NextId, std::move(listener)});
        return m_NextId++;
    }
    void RemoveListener(int id) {
        for (auto& l : m_Listeners)
            if (l.id == id) l.fn = nullptr;
        Compact();
    }
    void RemoveAllListeners() {
        for (auto& l : m_Listeners)
            l.fn = nullptr;
        Compact();
    }
    size_t ListenerCount() const {
        size_t n = 0;
        for (const auto& l : m_Listeners)
            n += l.fn ? 1 : 0;
        return n;
    }
    void Invoke() {
        ++m_Depth;
        size_t count = m_Listeners.size();
        for (size_t i = 0; i < count && i < m_Listeners.size(); ++i) {
            if (!m_Listeners[i].fn) continue;
            Listener fn = m_Listeners[i].fn; // the list may grow (and move) while it runs
            fn();
        }
        --m_Depth;
        Compact();
    }

private:
    void Compact() {
        if (m_Depth > 0) return;
        std::erase_if(m_Listeners, [](const Entry& e) { return !e.fn; });
    }
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> m_Listeners;
    int m_NextId = 1;
    int m_Depth = 0;
};

} // namespace platform::ui
