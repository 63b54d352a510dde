#pragma once
// Cooperative cancellation. A source cancels; its tokens report it and run their registered
// callbacks; a wait handed a token ends with OperationCanceledException. Main thread only.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform::async {

class OperationCanceledException : public std::exception {
public:
    const char* what() const noexcept override { return "the operation was canceled"; }
};

namespace detail {
struct CancellationState {
    bool canceled = false;
    uint64_t nextId = 1;
    std::vector<std::pair<uint64_t, std::function<void()>>> callbacks;
};
} // namespace detail

// Removes its callback from the token when destroyed or unregistered.
class [[nodiscard]] CancellationRegistration {
public:
    CancellationRegistration() = default;
    CancellationRegistration(CancellationRegistration&& other) noexcept
        : m_State(std::move(other.m_State)), m_Id(std::exchange(other.m_Id, 0)) {}
    CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
    CancellationRegistration(const CancellationRegistration&) = delete;
    CancellationRegistration& operator=(const CancellationRegistration&) = delete;
    ~CancellationRegistration() { Unregister(); }

    void Unregister();

private:
    friend class CancellationToken;
    CancellationRegistration(std::weak_ptr<detail::CancellationState> state, uint64_t id)
        : m_State(std::move(state)), m_Id(id) {}

    std::weak_ptr<detail::CancellationState> m_State;
    uint64_t m_Id = 0;
};

// A default token never cancels.
class CancellationToken {
public:
    CancellationToken() = default;

    bool IsCancellationRequested() const { return m_State && m_State->canceled; }
    bool CanBeCanceled() const { return m_State != nullptr; }
    void ThrowIfCancellationRequested() const {
        if (IsCancellationRequested()) throw OperationCanceledException();
    }
    // Runs `callback` once, inside Cancel(); at once if cancellation was already requested.
    CancellationRegistration Register(std::function<void()> callback) const;

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state)
        : m_State(std::move(state)) {}

    std::shared_ptr<detail::CancellationState> m_State;
};

class CancellationTokenSource {
public:
    CancellationTokenSource() : m_State(std::make_shared<detail::CancellationState>()) {}
    CancellationTokenSource(CancellationTokenSource&&) noexcept = default;
    CancellationTokenSource& operator=(CancellationTokenSource&&) noexcept = default;
    CancellationTokenSource(const CancellationTokenSource&) = delete;
    CancellationTokenSource& operator=(const CancellationTokenSource&) = delete;

    CancellationToken Token() const { return CancellationToken(m_State); }
    bool IsCancellationRequested() const { return m_State && m_State->canceled; }
    // Marks the tokens canceled and runs their callbacks in the order registered; later calls
    // do nothing.
    void Cancel();

private:
    std::shared_ptr<detail::CancellationState> m_State;
};

} // namespace platform::async
