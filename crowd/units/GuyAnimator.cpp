#include "crowd/units/GuyAnimator.h"

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/physics/Rigidbody2D.h"

namespace Crowd {

void GuyAnimator::Awake() {
    m_Delay = platform::Random::Range(0.0f, animationsMaxDelay);
    m_Body = GetComponent<platform::physics::Rigidbody2D>();
    m_PreviousPos = GetTransform().Position();
}

void GuyAnimator::UpdateAnimation() {
    OnAnimationUpdate.Raise(static_cast<float>(GetEngine().GetTime().TimeSinceStart()) - m_Delay);
}

void GuyAnimator::UpdateRigidbodyInfo() {
    Sample(1, false);
}
void GuyAnimator::UpdateRigidbodyInfoForLargeKnight() {
    Sample(0.5f, true);
}

void GuyAnimator::ResetSamples() {
    m_Velocity = {};
    m_Magnitude = m_SqrMagnitude = m_DeltaPos = 0;
    m_PreviousPos = GetTransform().Position();
}

void GuyAnimator::Sample(float velocityScale, bool large) {
    const platform::Vec3 position = GetTransform().Position();
    m_DeltaPos = (position - m_PreviousPos).SqrLength();
    m_PreviousPos = position;
    if (!m_Body) m_Body = GetComponent<platform::physics::Rigidbody2D>();
    const platform::physics::Rigidbody2D* body = m_Body.Get();
    m_Velocity = body ? body->Velocity() * velocityScale : platform::Vec2{};
    // A large knight's magnitude is a quarter of its speed: the square of half its speed, halved again.
    m_SqrMagnitude = large ? m_Velocity.SqrLength() * 0.25f : m_Velocity.SqrLength();
    m_Magnitude = std::sqrt(m_SqrMagnitude);
}

} // namespace Crowd
