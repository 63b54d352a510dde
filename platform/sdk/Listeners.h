#pragma once
// A list of callbacks keyed by the token that adding one returns. Raising calls the callbacks
// present when it began, in the order they were added, skipping any removed meanwhile, so a
// callback may remove itself or another one while it runs.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace platform::sdk {

template <class... Args> class Listeners {
public:
    using Token = int;

    Token Add(std::function<void(Args...)> callback) {
        m_Entries.push_back({++m_LastToken, std::move(callback)});
        return m_LastToken;
    }
    void Remove(Token token) {
        std::erase_if(m_Entries, [token](const Entry& e) { return e.token == token; });
    }
    bool Contains(Token token) const {
        return std::any_of(m_Entries.begin(), m_Entries.end(),
                           [token](const Entry& e) { return e.token == token; });
    }
    size_t Size() const { return m_Entries.size(); }
    void Clear() { m_Entries.clear(); }

    void Raise(Args... args) {
        if (m_Entries.empty()) return;
        std::vector<Entry> snapshot = m_Entries;
        for (const Entry& e : snapshot)
            if (Contains(e.token) && e.callback) e.callback(args...);
    }
    // Calls and forgets each callback present when it began (one-shot subscriptions); one removed
    // by an earlier callback is not called.
    void RaiseOnce(Args... args) {
        std::vector<Token> tokens;
        tokens.reserve(m_Entries.size());
        for (const Entry& e : m_Entries)
            tokens.push_back(e.token);
        for (Token token : tokens) {
            auto it = std::find_if(m_Entries.begin(), m_Entries.end(),
                                   [token](const Entry& e) { return e.token == token; });
            if (it == m_Entries.end()) continue;
            std::function<void(Args...)> callback = std::move(it->callback);
            m_Entries.erase(it);
            if (callback) callback(args...);
        }
    }

private:
    struct Entry {
        Token token;
        std::function<void(Args...)> callback;
    };
    std::vector<Entry> m_Entries;
    Token m_LastToken = 0;
};

} // namespace platform::sdk
