#pragma once
// One instance per signal class, made on first Get. The per-key lists that RemoveAllListeners
// reads are shared by every hub: making a hub starts them afresh.
#include "framework/signals/ASignal.h"

#include <memory>
#include <type_traits>
#include <unordered_map>

namespace Corvane::SignalHub {

class SignalHub {
public:
    SignalHub();
    ~SignalHub();
    SignalHub(const SignalHub&) = delete;
    SignalHub& operator=(const SignalHub&) = delete;

    template <class T> T& Get() {
        static_assert(std::is_base_of_v<ABaseSignal, T>, "signals derive from one of the ASignal forms");
        auto it = _signalsByType.find(TypeKey<T>());
        if (it == _signalsByType.end())
            it = _signalsByType.emplace(TypeKey<T>(), std::make_unique<T>()).first;
        return static_cast<T&>(*it->second);
    }

    // Detaches the key from every signal it joined through any AddListener.
    void RemoveAllListeners(const void* attachedObject);

    // The shared per-key lists: `key` joined `signal` (a signal appears once per attach).
    static void Attach(const void* key, ABaseSignal& signal);

private:
    template <class T> static const void* TypeKey() {
        static const char key = 0;
        return &key;
    }

    std::unordered_map<const void*, std::unique_ptr<ABaseSignal>> _signalsByType;
};

} // namespace Corvane::SignalHub
