#pragma once
// The completion a transition holds while it animates, called at most once: at the end, or
// when the transition is cut short (its tween killed, its routine stopped), so that the screen
// reaches its state and gives the frame's block back.
#include <functional>
#include <memory>
#include <utility>

namespace Corvane::UIFramework {

class TransitionCompletion {
public:
    TransitionCompletion() = default; // nothing pending
    explicit TransitionCompletion(std::function<void()> callback)
        : m_State(std::make_shared<State>(State{std::move(callback), true})) {}

    // While still pending: runs `before` (when given), then the completion; later calls do
    // nothing.
    std::function<void()> Finisher(std::function<void()> before = {}) const {
        return [state = m_State, before = std::move(before)] {
            if (!state || !state->pending) return;
            state->pending = false;
            if (before) before();
            std::function<void()> once = std::move(state->callback);
            state->callback = nullptr;
            if (once) once();
        };
    }
    bool Pending() const { return m_State && m_State->pending; }

private:
    struct State {
        std::function<void()> callback;
        bool pending = false;
    };
    std::shared_ptr<State> m_State;
};

} // namespace Corvane::UIFramework
