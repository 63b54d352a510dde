#include "crowd/units/GuyAnimator.h"

#include "crowd/units/LookPart.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/physics/Rigidbody2D.h"

#include <algorithm>

namespace Crowd {

void GuyAnimator::Awake() {
    m_Delay = platform::Random::Range(0.0f, animationsMaxDelay);
    m_Body = GetComponent<platform::physics::Rigidbody2D>();
    m_PreviousPos = GetTransform().Position();
    m_Listeners.reserve(4); // a unit's legs, weapon arm and facing
}

void GuyAnimator::AddListener(LookPart& part, bool movingOnly) {
    m_Listeners.push_back({&part, &part.GetObject(), movingOnly});
}

void GuyAnimator::RemoveListener(const LookPart& part) {
    for (Listener& l : m_Listeners)
        if (l.part == &part) l.part = nullptr;
    if (m_Ticking)
        m_LeftDuringTick = true;
    else
        std::erase_if(m_Listeners, [](const Listener& l) { return l.part == nullptr; });
}

void GuyAnimator::UpdateAnimation() {
    if (m_Listeners.empty()) return;
    const float t = static_cast<float>(GetEngine().GetTime().TimeSinceStart()) - m_Delay;
    const bool moving = !(m_Magnitude <= 0.01f);
    // Parts that join during the tick wait for the next one.
    const size_t count = m_Listeners.size();
    // The parts sit apart in memory: ask for all of them at once rather than wait on each in turn.
    for (size_t i = 0; i < count; ++i) {
        const char* transform = reinterpret_cast<const char*>(&m_Listeners[i].object->GetTransform());
        __builtin_prefetch(m_Listeners[i].part);
        __builtin_prefetch(m_Listeners[i].object);
        __builtin_prefetch(transform);
        __builtin_prefetch(transform + 64);
    }
    m_Ticking = true;
    for (size_t i = 0; i < count; ++i) {
        const Listener l = m_Listeners[i];
        if (l.part && (moving || !l.movingOnly)) l.part->OnClock(t);
    }
    m_Ticking = false;
    if (m_LeftDuringTick) {
        m_LeftDuringTick = false;
        std::erase_if(m_Listeners, [](const Listener& l) { return l.part == nullptr; });
    }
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
