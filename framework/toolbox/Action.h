#pragma once
// A multicast callback without arguments. Adding or removing replaces the handler list whole,
// so a pass over a snapshot is never disturbed by handlers that subscribe or unsubscribe while
// it runs, and taking a snapshot allocates nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Qor::Toolbox {

class Action {
public:
    using Handler = std::function<void()>;
    using Token = uint64_t;
    using List = std::vector<std::pair<Token, Handler>>;

    // The token removes this one subscription again; a handler added twice runs twice.
    Token Add(Handler handler);
    void Remove(Token token);
    void Clear() { m_List.reset(); }
    bool HasHandlers() const { return m_List != nullptr; }
    size_t Count() const { return m_List ? m_List->size() : 0; }
    // The handlers as they are now (null when there are none).
    std::shared_ptr<const List> Handlers() const { return m_List; }

private:
    std::shared_ptr<const List> m_List;
    Token m_NextToken = 0;
};

struct ActionExtensions {
    // Calls every handler of a snapshot taken now, each in isolation: a handler that throws is
    // logged as an exception and the next one runs.
    static void SafeInvoke(const Action& action);
    static void SafeInvoke(const Action::List& handlers);
};

} // namespace Qor::Toolbox
