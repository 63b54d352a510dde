/*
 * Opening and closing share Play, which starts the state and then the routine WaitForState, which
 * checks the animator once a frame. The caller's callback travels inside a TransitionCompletion,
 * whose finisher is called at the routine's normal end and again by a guard as the routine goes,
 * so it has to act only once. A new call stops the earlier wait first.
 */
#include "framework/ui/AnimatorTransition.h"

#include "platform/core/Object.h"
#include "platform/log/Log.h"
#include "platform/tween/Animator.h"
#include "platform/ui/RectTransform.h"

#include <exception>
#include <utility>

namespace Corvane::UIFramework {

using platform::tween::Animator;

void AnimatorTransition::AnimateOpen(platform::ui::RectTransform& target,
                                     std::function<void()> onTransitionCompleteCallback) {
    Play(target, openAnimationStateName, std::move(onTransitionCompleteCallback));
}

void AnimatorTransition::AnimateClose(platform::ui::RectTransform& target,
                                      std::function<void()> onTransitionCompleteCallback) {
    Play(target, closeAnimationStateName, std::move(onTransitionCompleteCallback));
}

void AnimatorTransition::Play(platform::ui::RectTransform& target, const std::string& state,
                              std::function<void()> callback) {
    // Stopping the earlier wait completes it, so its callback comes before the new state starts.
    StopRoutine(_waiting);
    _waiting = {};
    auto* animator = target.GetObject().GetComponent<Animator>();
    _animator = animator;
    if (!animator) {
        if (callback) callback();
        return;
    }
    animator->SetUpdateMode(Animator::UpdateMode::UnscaledTime);
    // A state the animator lacks is not played: the wait below then finds it is not current.
    if (animator->HasState(state)) animator->Play(state, 0, 0);
    // The wait ends as soon as the current state is not the requested one, so the state must be
    // current before the routine's first check.
    animator->Evaluate(0);
    _waiting = StartRoutine(WaitForState(_animator, state, TransitionCompletion(std::move(callback))));
}

namespace {
// Completes the transition when the waiting routine goes without having done so.
struct FinishOnExit {
    explicit FinishOnExit(std::function<void()> f) : finish(std::move(f)) {}
    FinishOnExit(const FinishOnExit&) = delete;
    FinishOnExit& operator=(const FinishOnExit&) = delete;
    // An exception leaving a destructor would end the program, so it is logged here.
    ~FinishOnExit() {
        try {
            finish();
        } catch (const std::exception& e) {
            platform::log::Exception(e.what());
        }
    }
    std::function<void()> finish;
};
} // namespace

// The name is taken by value because the routine outlives Play's arguments. The handle turns null
// when the animator is destroyed, which ends the wait.
platform::Routine AnimatorTransition::WaitForState(platform::Handle<Animator> animator, std::string state,
                                                   TransitionCompletion done) {
    FinishOnExit guard{done.Finisher()};
    while (animator) {
        Animator::StateInfo info = animator->GetCurrentState(0);
        // A two-second state stands at 0.5 after one second, so the wait goes on; at 1.05 it ends.
        if (!info.IsName(state) || info.normalizedTime > 1) break;
        co_await platform::WaitForNextFrame{};
    }
    done.Finisher()();
}

} // namespace Corvane::UIFramework
