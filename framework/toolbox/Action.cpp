/*
 * Keeps subscriptions in a list that is copied, changed and swapped in whole, so SafeInvoke can
 * walk the old list while handlers add or remove entries.
 */
#include "framework/toolbox/Action.h"

#include "platform/log/Log.h"

#include <exception>

namespace Qor::Toolbox {

Action::Token Action::Add(Handler handler) {
    auto next = std::make_shared<List>(m_List ? *m_List : List{});
    // Tokens start at 1 and are not reused after a removal, so 0 matches no subscription.
    Token token = ++m_NextToken;
    next->emplace_back(token, std::move(handler));
    m_List = std::move(next);
    return token;
}

void Action::Remove(Token token) {
    if (!m_List) return;
    auto next = std::make_shared<List>();
    next->reserve(m_List->size());
    for (const auto& entry : *m_List)
        if (entry.first != token) next->push_back(entry);
    // An unknown token leaves the current list in place.
    if (next->size() == m_List->size()) return;
    m_List = next->empty() ? nullptr : std::move(next);
}

void ActionExtensions::SafeInvoke(const Action& action) {
    // This shared pointer keeps the list alive even if a handler clears the action.
    std::shared_ptr<const Action::List> handlers = action.Handlers();
    if (handlers) SafeInvoke(*handlers);
}

void ActionExtensions::SafeInvoke(const Action::List& handlers) {
    for (const auto& [token, handler] : handlers) {
        try {
            handler();
        } catch (const std::exception& e) {
            platform::log::Exception(e.what());
        } catch (...) {
            platform::log::Exception("a handler threw a value that is not an exception");
        }
    }
}

} // namespace Qor::Toolbox
