#pragma once
// A component that drives one property of an object from a start value to an end value over a
// duration, forward (toward the end state) or backward (toward the begin state), with an ease,
// looping or ping-ponging. The component's enabled flag is its running flag: the per-frame step
// only runs while it is on.
//
// A run first waits its delay (the target is left alone meanwhile); the frame that ends the wait
// already advances the run by its whole frame time. Starting a run while one is going turns the
// tween back from where it is; a `smooth` tween at rest starts from its target's present value.
#include "framework/tween/Easing.h"
#include "framework/util/Event.h"
#include "platform/core/Component.h"
#include "platform/tween/AnimationCurve.h"

#include <functional>

namespace MBTweens {

class MBTweenBase : public platform::Component {
public:
    // Called each time a run completes (set by code).
    std::function<void()> OnCompleteAction;

    bool playOnAwake = false;
    float duration = 1;
    float durationScale = 1;
    bool smooth = false;
    float delay = 0; // used by the argument-less starts and by looping
    EasingMethod easingMethod = EasingMethod::None;
    EasingType easingType = EasingType::Linear;
    platform::tween::AnimationCurve curve = platform::tween::AnimationCurve::Linear(0, 0, 1, 1);
    platform::tween::AnimationCurve beginStateCurve = platform::tween::AnimationCurve::Linear(0, 0, 1, 1);
    platform::tween::AnimationCurve endStateCurve = platform::tween::AnimationCurve::Linear(0, 0, 1, 1);
    LoopType looping = LoopType::None;
    bool ignoreTimeScale = false;

    Qor::Event<> OnEndStateSet;
    Qor::Event<> OnBeginStateSet;
    Qor::Event<> OnEndStateSetStarted;
    Qor::Event<> OnBeginStateSetStarted;

    void SetEndState() { SetEndState(delay, duration); }
    void SetBeginState() { SetBeginState(delay, duration); }
    virtual void SetEndState(float newDelay, float newDuration);
    virtual void SetBeginState(float newDelay, float newDuration);
    void SetEndStateImmediately();
    void SetBeginStateImmediately();

    // Stop halts the run where it is; Resume carries on a run that Stop (or a pause) halted. A
    // tween at rest stays at rest: resuming it would complete it a second time.
    void Stop() { SetEnabled(false); }
    void Resume();

    virtual bool IsInBeginState() const;
    virtual bool IsInEndState() const;

    // No editor here.
    void SubscribeToEditorUpdates() {}
    void UnsubscribeFromEditorUpdates() {}

    // Run state, read by the tween animation and by tests.
    float TweenFactor() const { return tweenFactor; }
    float CurrentTime() const { return currentTime; }
    float CurrentDelay() const { return currentDelay; }
    float TimeStepMultiplier() const { return timeStepMultiplier; }
    float SelectedDelay() const { return selectedDelay; }
    // True between the start of a run and its completion (or a jump).
    bool HasUnfinishedRun() const { return m_RunUnfinished; }

    void Awake() override;
    void Update() override;

protected:
    // The factor a run starts from when the tween is at rest: startFactor, or for smooth kinds
    // how far the target already is along the way.
    virtual float GetFactor(int startFactor) const { return static_cast<float>(startFactor); }
    virtual void UpdateTweenWithFactor(float factor) = 0;

    // The eased factor of a relative time r.
    float GetTweenFactor(float r) const;
    float GetStartFactor(int startFactor) const;
    // currentTime over the run's length; a zero-length run counts as at its end when running
    // forward and at its begin otherwise.
    float RelativeTime() const;
    float RunLength() const { return duration * durationScale; }
    // Logs, once per tween, that `kind` has no target to apply a value to.
    void ReportMissingTarget(const char* kind);

    float tweenFactor = 0;
    float currentTime = 0;
    float currentDelay = 0;
    float timeStepMultiplier = 0;
    float selectedDelay = 0;
    const platform::tween::AnimationCurve* currentCurve = nullptr;

private:
    void ChooseCurve(bool towardEnd);
    void EndStateReached();
    void BeginStateReached();

    bool m_RunUnfinished = false;
    bool m_MissingReported = false;
};

// |start - present| / |end - start| for smooth starts; 0 when start and end coincide.
float SmoothFactor(float fromStart, float wholeWay);

} // namespace MBTweens
