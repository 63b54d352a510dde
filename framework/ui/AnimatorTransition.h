#pragma once
// Plays a named state on the target's animator, switched to unscaled time so that it runs while
// the game's time scale is 0, and completes once that state is no longer the current state of
// layer 0 or has played one cycle. A missing state (or animator) completes at once.
#include "framework/ui/TransitionCompletion.h"
#include "framework/ui/UITransition.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

#include <functional>
#include <string>

namespace platform::tween {
class Animator;
}

namespace Corvane::UIFramework {

class AnimatorTransition final : public UITransition {
public:
    std::string openAnimationStateName = "Show";
    std::string closeAnimationStateName = "Hide";

    void AnimateOpen(platform::ui::RectTransform& target,
                     std::function<void()> onTransitionCompleteCallback) override;
    void AnimateClose(platform::ui::RectTransform& target,
                      std::function<void()> onTransitionCompleteCallback) override;

    // The animator driven last (null before the first call).
    platform::tween::Animator* LastAnimator() const { return _animator.Get(); }

private:
    void Play(platform::ui::RectTransform& target, const std::string& state, std::function<void()> callback);
    // Stopped early (a new call, this component switched off or destroyed) it completes at once.
    platform::Routine WaitForState(platform::Handle<platform::tween::Animator> animator, std::string state,
                                   TransitionCompletion done);

    platform::Handle<platform::tween::Animator> _animator;
    platform::RoutineHandle _waiting;
};

} // namespace Corvane::UIFramework
