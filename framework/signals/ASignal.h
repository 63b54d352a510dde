#pragma once
// Typed signals. A concrete signal is an empty subclass of one form, e.g.
//   class GameModeStartSignal : public ASignal<GameMode> {};
// Listeners attach a handler under a key object (normally themselves), so that one call can
// later detach that key from every signal it joined. Dispatch is synchronous, in attach order,
// over the handlers present when it starts: a handler may detach itself or others, or attach
// new ones, and only later dispatches see the change. A handler that throws ends the dispatch
// and the exception reaches the dispatcher.
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Corvane::SignalHub {

// One key attached twice to one signal: a programming error.
class SignalAlreadyAttachedException : public std::logic_error {
public:
    SignalAlreadyAttachedException() : std::logic_error("SignalAlreadyAttachedException") {}
};

class ABaseSignal {
public:
    ABaseSignal() = default;
    ABaseSignal(const ABaseSignal&) = delete;
    ABaseSignal& operator=(const ABaseSignal&) = delete;
    virtual ~ABaseSignal();
    virtual void RemoveListener(const void* attachedObject) = 0;

protected:
    // Records in the hub's per-key lists that `key` joined this signal.
    void Attach(const void* key);
};

template <class... Args> class ASignal : public ABaseSignal {
    static_assert(sizeof...(Args) <= 3, "signals carry at most three values");

public:
    using Handler = std::function<void(const Args&...)>;

    // A null key is ignored; a key already attached throws SignalAlreadyAttachedException and
    // changes nothing.
    void AddListener(const void* attachedObject, Handler handler) {
        if (!attachedObject) return;
        if (_handlers.contains(attachedObject)) throw SignalAlreadyAttachedException();
        auto next = std::make_shared<List>(Callback ? *Callback : List{});
        next->push_back({attachedObject, std::move(handler)});
        _handlers.insert(attachedObject);
        Callback = std::move(next);
        Attach(attachedObject);
    }

    // Detaching a key that is not attached, or null, does nothing.
    void RemoveListener(const void* attachedObject) override {
        if (!attachedObject || !_handlers.erase(attachedObject)) return;
        auto next = std::make_shared<List>();
        next->reserve(Callback->size());
        for (const Entry& entry : *Callback)
            if (entry.key != attachedObject) next->push_back(entry);
        Callback = next->empty() ? nullptr : std::move(next);
    }

    void Dispatch(const Args&... values) const {
        std::shared_ptr<const List> handlers = Callback; // the set this dispatch started with
        if (!handlers) return;
        for (const Entry& entry : *handlers)
            entry.handler(values...);
    }

    size_t ListenerCount() const { return _handlers.size(); }
    bool IsAttached(const void* attachedObject) const { return _handlers.contains(attachedObject); }

private:
    struct Entry {
        const void* key;
        Handler handler;
    };
    using List = std::vector<Entry>;

    std::shared_ptr<const List> Callback; // null when no handler is attached
    std::unordered_set<const void*> _handlers;
};

} // namespace Corvane::SignalHub
