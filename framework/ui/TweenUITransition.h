#pragma once
// A transition played by a component tween animation: forward to its end state to open, back to
// its begin state to close. The target is not used; the animation defines what moves and at
// what pace. The animation is any component implementing ITweenStateAnimation.
#include "framework/ui/UITransition.h"
#include "platform/core/Handle.h"

#include <functional>

namespace platform::ui {
class UiEvent;
}

namespace Corvane::UIFramework {

// What a tween animation offers a transition: its two state events and the runs towards them.
class ITweenStateAnimation {
public:
    virtual ~ITweenStateAnimation() = default;
    virtual platform::ui::UiEvent& OnEndStateSetEvent() = 0;
    virtual platform::ui::UiEvent& OnBeginStateSetEvent() = 0;
    virtual void SetEndState(float delay) = 0;
    virtual void SetBeginState(float delay) = 0;
};

class TweenUITransition final : public UITransition {
public:
    // A component implementing ITweenStateAnimation; set in content.
    platform::Handle<platform::Component> _animation;

    // Replaces every listener of the end-state (begin-state) event with the completion, then runs.
    // Without a usable animation: an error under "UIFrame", and the completion at once.
    void AnimateOpen(platform::ui::RectTransform& target,
                     std::function<void()> onTransitionCompleteCallback) override;
    void AnimateClose(platform::ui::RectTransform& target,
                      std::function<void()> onTransitionCompleteCallback) override;

private:
    ITweenStateAnimation* Animation() const;
};

} // namespace Corvane::UIFramework
