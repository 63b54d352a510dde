/*
 * Keeps cancellation callbacks in a state shared by source, tokens and registrations. Register
 * adds an entry under a fresh id, Unregister removes it by that id, and Cancel sets the flag and
 * then drains the list from the front.
 */
#include "platform/async/CancellationToken.h"

#include "platform/log/Log.h"

#include <algorithm>

namespace platform::async {

CancellationRegistration& CancellationRegistration::operator=(CancellationRegistration&& other) noexcept {
    if (this != &other) {
        // The old callback must go first; once the id is overwritten, nothing could remove it.
        Unregister();
        m_State = std::move(other.m_State);
        m_Id = std::exchange(other.m_Id, 0);
    }
    return *this;
}

void CancellationRegistration::Unregister() {
    if (m_Id == 0) return;
    // The weak link may have expired, and Cancel may already have taken the entry out; either way
    // there is nothing to erase.
    if (auto state = m_State.lock()) {
        auto& callbacks = state->callbacks;
        auto it = std::ranges::find_if(callbacks, [this](const auto& entry) { return entry.first == m_Id; });
        if (it != callbacks.end()) callbacks.erase(it);
    }
    m_State.reset();
    m_Id = 0;
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!callback) {
        log::Error("CancellationToken::Register was given an empty callback");
        return {};
    }
    if (!m_State) return {};
    // Runs in the caller's stack, so an exception reaches the caller instead of being logged as in
    // Cancel.
    if (m_State->canceled) {
        callback();
        return {};
    }
    uint64_t id = m_State->nextId++;
    m_State->callbacks.emplace_back(id, std::move(callback));
    return CancellationRegistration(m_State, id);
}

void CancellationTokenSource::Cancel() {
    if (!m_State || m_State->canceled) return;
    // A callback may destroy this source or unregister others: work on the shared state and
    // take one callback at a time.
    std::shared_ptr<detail::CancellationState> state = m_State;
    // Set before the drain, so a nested Cancel returns at once and a callback registered meanwhile
    // runs immediately instead of joining the list.
    state->canceled = true;
    while (!state->callbacks.empty()) {
        std::function<void()> callback = std::move(state->callbacks.front().second);
        state->callbacks.erase(state->callbacks.begin());
        try {
            callback();
        } catch (const std::exception& e) {
            log::Exception(Format("A cancellation callback threw: {}", e.what()));
        } catch (...) {
            log::Exception("A cancellation callback threw an unknown exception");
        }
    }
}

} // namespace platform::async
