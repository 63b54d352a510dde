#pragma once
// A multicast event whose handler list is replaced whole on every add and remove, so a handler
// may unsubscribe itself (or others) while the event is being raised: the raise in progress
// calls the handlers it started with, in the order they were added.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Qor {

template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = int;

    Token Add(Handler handler) {
        auto next = std::make_shared<List>(m_List ? *m_List : List{});
        Token token = ++m_NextToken;
        next->emplace_back(token, std::move(handler));
        m_List = std::move(next);
        return token;
    }
    void Remove(Token token) {
        if (!m_List) return;
        auto next = std::make_shared<List>();
        for (const auto& entry : *m_List)
            if (entry.first != token) next->push_back(entry);
        m_List = next->empty() ? nullptr : std::move(next);
    }
    void Clear() { m_List.reset(); }
    bool HasHandlers() const { return m_List != nullptr; }
    size_t Count() const { return m_List ? m_List->size() : 0; }

    void Raise(Args... args) const {
        std::shared_ptr<const List> list = m_List; // the handlers this raise started with
        if (!list) return;
        for (const auto& entry : *list)
            entry.second(args...);
    }

private:
    using List = std::vector<std::pair<Token, Handler>>;
    std::shared_ptr<const List> m_List;
    Token m_NextToken = 0;
};

} // namespace Qor
