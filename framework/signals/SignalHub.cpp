#include "framework/signals/SignalHub.h"

#include <algorithm>
#include <vector>

namespace Corvane::SignalHub {

namespace {
struct SharedLists {
    const SignalHub* owner = nullptr; // the hub that made the current lists
    std::unordered_map<const void*, std::vector<ABaseSignal*>> signalsByObject;
};

SharedLists& Shared() {
    static SharedLists shared;
    return shared;
}
} // namespace

ABaseSignal::~ABaseSignal() {
    // A destroyed signal must not stay listed, or RemoveAllListeners would reach it.
    for (auto& [key, signals] : Shared().signalsByObject)
        std::erase(signals, this);
}

void ABaseSignal::Attach(const void* key) {
    SignalHub::Attach(key, *this);
}

SignalHub::SignalHub() {
    Shared().signalsByObject.clear();
    Shared().owner = this;
}

SignalHub::~SignalHub() {
    if (Shared().owner == this) {
        Shared().signalsByObject.clear();
        Shared().owner = nullptr;
    }
}

void SignalHub::Attach(const void* key, ABaseSignal& signal) {
    Shared().signalsByObject[key].push_back(&signal);
}

void SignalHub::RemoveAllListeners(const void* attachedObject) {
    auto it = Shared().signalsByObject.find(attachedObject);
    if (it == Shared().signalsByObject.end()) return;
    std::vector<ABaseSignal*> signals = std::move(it->second);
    it->second.clear(); // the key stays, with an empty list
    for (ABaseSignal* signal : signals)
        signal->RemoveListener(attachedObject);
}

} // namespace Corvane::SignalHub
