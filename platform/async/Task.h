#pragma once
// Main-thread tasks. A Task coroutine starts at once and runs up to its first wait; the
// engine's async scheduler resumes it from there. Another coroutine may `co_await` it for its
// result (or its exception, rethrown); the awaited Task must outlive that await. Dropping a
// running Task detaches it: the coroutine runs on and frees itself when done, and whoever was
// awaiting it is left waiting.
//
//   Task<int> CountDown(Label& label) {
//       for (int i = 3; i > 0; --i) { label.SetNumber(i); co_await Delay(1000); }
//       co_return 0;
//   }
#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace platform::async {

class Scheduler;
template <class T = void> class Task;

namespace detail {

enum class TaskState : uint8_t { Running, Succeeded, Faulted, Canceled };

class TaskBase;

// What every task coroutine keeps, whatever its result type. The scheduler links every
// unfinished task so that it can destroy them with the engine.
struct PromiseBase {
    PromiseBase();
    ~PromiseBase();
    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;

    struct FinalAwaiter {
        PromiseBase& promise;
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<> self) const noexcept;
        void await_resume() const noexcept {}
    };

    std::suspend_never initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {*this}; }
    void unhandled_exception() noexcept;
    // Logs a failure nobody looked at, once.
    void ReportIfUnobserved() noexcept;

    std::coroutine_handle<> self;
    std::coroutine_handle<> continuation; // the coroutine awaiting this one
    TaskBase* owner = nullptr;            // the Task object, if any still holds the coroutine
    std::exception_ptr error;
    TaskState state = TaskState::Running;
    bool detached = false;
    bool observed = false;

    Scheduler* scheduler = nullptr;
    PromiseBase* prev = nullptr;
    PromiseBase* next = nullptr;
};

template <class T> struct Promise final : PromiseBase {
    std::optional<T> value;

    Task<T> get_return_object();
    template <class U = T>
    requires std::constructible_from<T, U&&>
    void return_value(U&& v) { value.emplace(std::forward<U>(v)); }
};

template <> struct Promise<void> final : PromiseBase {
    Task<void> get_return_object();
    void return_void() const noexcept {}
};

class TaskBase {
public:
    bool Valid() const { return m_Promise != nullptr; }
    // Finished in any way: succeeded, faulted or canceled.
    bool IsCompleted() const { return m_Promise && m_Promise->state != TaskState::Running; }
    bool IsCompletedSuccessfully() const { return m_Promise && m_Promise->state == TaskState::Succeeded; }
    bool IsFaulted() const { return m_Promise && m_Promise->state == TaskState::Faulted; }
    // Ended by OperationCanceledException.
    bool IsCanceled() const { return m_Promise && m_Promise->state == TaskState::Canceled; }
    // The exception it ended with, if any; reading it counts as observing it.
    std::exception_ptr Exception() const;
    // Lets the task run on alone, as dropping it would.
    void Forget() noexcept { Release(); }

protected:
    TaskBase() = default;
    explicit TaskBase(PromiseBase& promise) : m_Promise(&promise) { promise.owner = this; }
    TaskBase(TaskBase&& other) noexcept : m_Promise(std::exchange(other.m_Promise, nullptr)) {
        if (m_Promise) m_Promise->owner = this;
    }
    TaskBase& operator=(TaskBase&& other) noexcept {
        if (this != &other) {
            Release();
            m_Promise = std::exchange(other.m_Promise, nullptr);
            if (m_Promise) m_Promise->owner = this;
        }
        return *this;
    }
    ~TaskBase() { Release(); }

    // Throws unless the task succeeded: its own exception, or std::logic_error while running.
    void ThrowUnlessSucceeded() const;
    void Release() noexcept;

    PromiseBase* m_Promise = nullptr;

private:
    friend class platform::async::Scheduler;
};

} // namespace detail

template <class T> class [[nodiscard]] Task : public detail::TaskBase {
    static_assert(!std::is_reference_v<T>, "a Task returns values, not references");

public:
    using promise_type = detail::Promise<T>;

    Task() = default;
    Task(Task&&) noexcept = default;
    Task& operator=(Task&&) noexcept = default;
    ~Task() = default;

    // The result of a task that succeeded; rethrows a failure; std::logic_error while running.
    std::add_lvalue_reference_t<T> Result() const {
        ThrowUnlessSucceeded();
        if constexpr (!std::is_void_v<T>) return *Promise().value;
    }

    // `co_await task` gives a reference to the result; `co_await MakeTask()` gives the value.
    auto operator co_await() & noexcept { return Awaiter<false>{*this}; }
    auto operator co_await() && noexcept { return Awaiter<true>{*this}; }

private:
    friend promise_type;
    explicit Task(promise_type& promise) : TaskBase(promise) {}
    promise_type& Promise() const { return static_cast<promise_type&>(*m_Promise); }

    template <bool Move> struct Awaiter {
        Task& task;
        bool await_ready() const noexcept { return task.m_Promise == nullptr || task.IsCompleted(); }
        void await_suspend(std::coroutine_handle<> awaiting) const {
            if (task.m_Promise->continuation)
                throw std::logic_error("a Task can be awaited by one coroutine at a time");
            task.m_Promise->continuation = awaiting;
        }
        std::conditional_t<Move, T, std::add_lvalue_reference_t<T>> await_resume() const {
            task.ThrowUnlessSucceeded();
            if constexpr (!std::is_void_v<T>) {
                if constexpr (Move)
                    return std::move(*task.Promise().value);
                else
                    return *task.Promise().value;
            }
        }
    };
};

namespace detail {

template <class T> Task<T> Promise<T>::get_return_object() {
    self = std::coroutine_handle<Promise>::from_promise(*this);
    return Task<T>(*this);
}

inline Task<void> Promise<void>::get_return_object() {
    self = std::coroutine_handle<Promise>::from_promise(*this);
    return Task<void>(*this);
}

} // namespace detail
} // namespace platform::async
