/*
 * Rotates one limb by one of two drivers. Rebind picks the driver: with a clock it registers as
 * listener and disables the component, so OnClock poses the limb; otherwise Update does. Unbind
 * runs before each new search and on destroy, so no clock keeps a dead listener.
 */
#include "crowd/units/Oscillator.h"

#include "crowd/units/AnimationQuality.h"
#include "crowd/units/GuyAnimator.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

#include <algorithm>
#include <cmath>

namespace Crowd {

bool Oscillator::SwingAt(float t, float duration, float amplitude, float speed, float& value) {
    if (speed <= 0.01f || duration <= 0) return false;
    // The half-cycle shift puts the limb at rest at t = 0, and the fold at 1 turns the ramp back.
    // With duration 1, amplitude 30 and speed 0.5, t = 0.25 gives a = 0.75 and 2 * 15 * 0.75 - 15
    // = 7.5 degrees.
    float a = std::fmod(t + duration / 2, 2 * duration);
    if (a < 0) a += 2 * duration;
    a /= duration;
    if (a >= 1) a = 2 - a;
    const float amp = amplitude * std::min(1.0f, speed);
    value = 2 * amp * std::clamp(a, 0.0f, 1.0f) - amp;
    return true;
}

void Oscillator::Awake() {
    Rebind();
}

void Oscillator::Rebind() {
    Unbind();
    m_Duration = 1;
    m_Rate = QualityRate(AnimationSettings::current);
    SetEnabled(true); // the free swing, until a clock is found
    if (AnimationSettings::current == AnimationQuality::Low &&
        LevelUnitCount() > AnimationSettings::kLowLimbUnitLimit)
        return;
    const platform::Object* parent = GetObject().Parent();
    GuyAnimator* clock = parent ? parent->GetComponentInParent<GuyAnimator>() : nullptr;
    if (!clock) return;
    m_Clock = clock;
    m_Duration = clock->Duration();
    clock->AddListener(*this, true);
    SetEnabled(false);
}

void Oscillator::Unbind() {
    if (m_Clock) m_Clock->RemoveListener(*this);
    m_Clock = nullptr;
}

void Oscillator::OnDestroy() {
    Unbind();
}

void Oscillator::OnClock(float t) {
    const GuyAnimator* clock = m_Clock;
    if (!clock || !GetObject().ActiveInHierarchy()) return;
    float value = 0;
    // A skipped tick leaves the limb at its last rotation.
    if (clock->VelocityMagnitude() <= 0.01f || !PassesQualityDraw(m_Rate)) return;
    if (!SwingAt(t, m_Duration, angle, clock->VelocityMagnitude(), value)) return;
    GetTransform().SetLocalRotation(AxisEuler(axis, value));
}

void Oscillator::Update() {
    m_SinAngle += 360 * GetEngine().GetTime().DeltaTime();
    const float value = angle * std::sin(m_SinAngle * platform::Deg2Rad);
    GetTransform().SetLocalRotation(AxisEuler(axis, value));
}

} // namespace Crowd
