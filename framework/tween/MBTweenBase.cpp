/*
 * Advances a tween's clock, turns elapsed time into an eased factor and hands that to the subclass
 * through UpdateTweenWithFactor. A start call fixes the direction, delay and starting point and
 * enables the component; Update then moves currentTime up or down until it passes an end, where
 * the run is closed and looping may start the next one. The jumps to either end write their value
 * at once and leave the tween at rest. Enabled() and m_RunUnfinished together tell a running, a
 * halted and a finished tween apart.
 */
#include "framework/tween/MBTweenBase.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/log/Log.h"

#include <limits>

namespace MBTweens {

// The ratio is not capped: 1 unit covered of 4 gives 0.25, and 5 of 4 gives 1.25.
float SmoothFactor(float fromStart, float wholeWay) {
    return wholeWay > 0 ? fromStart / wholeWay : 0.0f;
}

void MBTweenBase::ReportMissingTarget(const char* kind) {
    if (m_MissingReported) return;
    m_MissingReported = true;
    platform::log::Errorf("{} on '{}' has no target: nothing is animated", kind, GetObject().Path());
}

void MBTweenBase::Awake() {
    if (playOnAwake) {
        // The begin value is written first so the target already shows it during the delay, when
        // Update does not touch the target.
        SetBeginStateImmediately();
        SetEndState(delay, duration);
    } else if (!m_RunUnfinished) {
        // A run that a tween animation started before this object woke is kept.
        SetEnabled(false);
    }
}

float MBTweenBase::GetTweenFactor(float r) const {
    switch (easingMethod) {
    case EasingMethod::None:
        return r;
    case EasingMethod::Curve:
    case EasingMethod::DoubleCurve:
        return currentCurve ? currentCurve->Evaluate(r) : r;
    case EasingMethod::EaseIn:
        return Easing::EaseIn(r, easingType);
    case EasingMethod::EaseOut:
        return Easing::EaseOut(r, easingType);
    case EasingMethod::EaseInOut:
        return Easing::EaseInOut(r, easingType);
    }
    return r;
}

float MBTweenBase::RelativeTime() const {
    float length = RunLength();
    if (length > 0) return currentTime / length;
    return timeStepMultiplier > 0 ? 1.0f : 0.0f;
}

float MBTweenBase::GetStartFactor(int startFactor) const {
    if (Enabled()) return RelativeTime();
    return GetTweenFactor(GetFactor(startFactor));
}

void MBTweenBase::ChooseCurve(bool towardEnd) {
    if (easingMethod == EasingMethod::DoubleCurve)
        currentCurve = towardEnd ? &endStateCurve : &beginStateCurve;
    else if (easingMethod == EasingMethod::Curve)
        currentCurve = &curve;
}

void MBTweenBase::SetEndState(float newDelay, float newDuration) {
    selectedDelay = newDelay;
    duration = newDuration;
    // Read before SetEnabled(true), because GetStartFactor tells a running tween from one at rest
    // by the enabled flag. Read afterwards, a tween that had finished forward would start again at
    // 1 instead of 0.
    float f = GetStartFactor(0);
    tweenFactor = f;
    SetEnabled(true);
    currentTime = f * RunLength();
    currentDelay = 0;
    timeStepMultiplier = 1;
    m_RunUnfinished = true;
    OnEndStateSetStarted.Raise();
    ChooseCurve(true);
}

void MBTweenBase::SetBeginState(float newDelay, float newDuration) {
    selectedDelay = newDelay;
    duration = newDuration;
    float f = GetStartFactor(1);
    tweenFactor = f;
    SetEnabled(true);
    currentTime = f * RunLength();
    currentDelay = 0;
    timeStepMultiplier = -1;
    m_RunUnfinished = true;
    OnBeginStateSetStarted.Raise();
    ChooseCurve(false);
}

void MBTweenBase::SetEndStateImmediately() {
    // The curve has to be chosen before GetTweenFactor(1) evaluates it. What is written is the
    // eased value at 1, which a curve may place elsewhere. A jump raises neither OnEndStateSet nor
    // OnCompleteAction.
    ChooseCurve(true);
    timeStepMultiplier = 1;
    currentTime = RunLength();
    tweenFactor = 1;
    m_RunUnfinished = false;
    UpdateTweenWithFactor(GetTweenFactor(1));
    SetEnabled(false);
    OnEndStateSetStarted.Raise();
}

void MBTweenBase::SetBeginStateImmediately() {
    ChooseCurve(false);
    timeStepMultiplier = -1;
    currentTime = 0;
    tweenFactor = 0;
    m_RunUnfinished = false;
    UpdateTweenWithFactor(GetTweenFactor(0));
    SetEnabled(false);
    OnBeginStateSetStarted.Raise();
}

void MBTweenBase::Resume() {
    if (m_RunUnfinished) SetEnabled(true);
}

bool MBTweenBase::IsInBeginState() const {
    return !Enabled() && timeStepMultiplier <= 0 &&
           RelativeTime() <= std::numeric_limits<float>::denorm_min();
}

bool MBTweenBase::IsInEndState() const {
    return !Enabled() && timeStepMultiplier >= 0 && RelativeTime() >= 1;
}

void MBTweenBase::Update() {
    const platform::Time& time = GetEngine().GetTime();
    float dt = ignoreTimeScale ? time.UnscaledDeltaTime() : time.DeltaTime();
    currentDelay += dt;
    if (currentDelay < selectedDelay) return;

    currentTime += dt * timeStepMultiplier;
    float length = RunLength();
    // The comparison is strict, so landing exactly on the end does not finish the run: with length
    // 1 and steps of 0.25, the fourth frame shows the end value and the fifth completes.
    if (timeStepMultiplier > 0 && currentTime > length) {
        tweenFactor = GetTweenFactor(1);
        // Disabled before EndStateReached so that a loop finds the tween at rest and restarts from
        // GetFactor(0); left enabled, it would restart from relative time 1.
        SetEnabled(false);
        currentTime = length;
        m_RunUnfinished = false;
        if (OnCompleteAction) OnCompleteAction();
        EndStateReached();
    } else if (timeStepMultiplier < 0 && currentTime < 0) {
        tweenFactor = GetTweenFactor(0);
        SetEnabled(false);
        currentTime = 0;
        m_RunUnfinished = false;
        if (OnCompleteAction) OnCompleteAction();
        BeginStateReached();
    } else {
        tweenFactor = GetTweenFactor(RelativeTime());
    }
    // Read only now: a loop restarted above applies its new start factor.
    UpdateTweenWithFactor(tweenFactor);
}

void MBTweenBase::EndStateReached() {
    switch (looping) {
    case LoopType::Loop:
        // Repeats take the delay field, not the delay the finished run was started with; duration
        // is whatever the last start stored.
        SetEndState(delay, duration);
        break;
    case LoopType::PingPong:
        SetBeginState(delay, duration);
        break;
    case LoopType::None:
        OnEndStateSet.Raise();
        break;
    }
}

void MBTweenBase::BeginStateReached() {
    switch (looping) {
    case LoopType::Loop:
        SetBeginState(delay, duration);
        break;
    case LoopType::PingPong:
        SetEndState(delay, duration);
        break;
    case LoopType::None:
        OnBeginStateSet.Raise();
        break;
    }
}

} // namespace MBTweens
