/*
 * Opens and closes a screen by running a component's state animation. Both methods fetch it
 * through Animation(), put the completion on the event of the state they run to, and then start
 * the run: open waits for the end state, close for the begin state.
 */
#include "framework/ui/TweenUITransition.h"

#include "framework/log/GameLog.h"
#include "framework/ui/ScreenTypes.h"
#include "framework/ui/TransitionCompletion.h"
#include "platform/core/Object.h"
#include "platform/ui/UiEvent.h"

#include <string>
#include <utility>

namespace Corvane::UIFramework {

// dynamic_cast turns a null pointer into null, so one test covers both an unset handle and a
// component of another type; `component` then picks the wording of the error.
ITweenStateAnimation* TweenUITransition::Animation() const {
    platform::Component* component = _animation.Get();
    auto* animation = dynamic_cast<ITweenStateAnimation*>(component);
    if (!animation)
        Utility::LogWrapper::GameLog::LogError(
            kUiLogTag,
            std::string(component ? "The tween animation of " : "No tween animation set on ") +
                GetObject().Name() + (component ? " is not a tween state animation." : "."),
            &GetObject());
    return animation;
}

void TweenUITransition::AnimateOpen(platform::ui::RectTransform&,
                                    std::function<void()> onTransitionCompleteCallback) {
    ITweenStateAnimation* animation = Animation();
    if (!animation) {
        if (onTransitionCompleteCallback) onTransitionCompleteCallback();
        return;
    }
    platform::ui::UiEvent& ended = animation->OnEndStateSetEvent();
    ended.RemoveAllListeners();
    // The listener stays on the event after it has run, and Finisher makes a later raise do
    // nothing. It is added before SetEndState so that an end state reached at once is still heard.
    ended.AddListener(TransitionCompletion(std::move(onTransitionCompleteCallback)).Finisher());
    animation->SetEndState(0);
}

void TweenUITransition::AnimateClose(platform::ui::RectTransform&,
                                     std::function<void()> onTransitionCompleteCallback) {
    ITweenStateAnimation* animation = Animation();
    if (!animation) {
        if (onTransitionCompleteCallback) onTransitionCompleteCallback();
        return;
    }
    platform::ui::UiEvent& begun = animation->OnBeginStateSetEvent();
    begun.RemoveAllListeners();
    begun.AddListener(TransitionCompletion(std::move(onTransitionCompleteCallback)).Finisher());
    animation->SetBeginState(0);
}

} // namespace Corvane::UIFramework
