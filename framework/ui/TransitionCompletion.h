#pragma once
// The completion a transition holds while it animates. Called at most once; a tween or routine
// that is killed lets go of it at once instead, so that whatever it keeps alive (the frame's
// interaction block) is freed at the kill and not whenever the tween record is reused.
#include <functional>
#include <memory>
#include <utility>

namespace Corvane::UIFramework {

class TransitionCompletion {
public:
    explicit TransitionCompletion(std::function<void()> callback)
        : m_Slot(std::make_shared<std::function<void()>>(std::move(callback))) {}

    // Runs `before` (when given), then the completion, once.
    std::function<void()> Finisher(std::function<void()> before = {}) const {
        return [slot = m_Slot, before = std::move(before)] {
            if (before) before();
            std::function<void()> once = std::move(*slot);
            *slot = nullptr;
            if (once) once();
        };
    }
    std::function<void()> Releaser() const {
        return [slot = m_Slot] { *slot = nullptr; };
    }

private:
    std::shared_ptr<std::function<void()>> m_Slot;
};

} // namespace Corvane::UIFramework
