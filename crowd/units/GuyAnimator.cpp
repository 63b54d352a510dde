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
    m_Time = &GetEngine().GetTime();
}

void GuyAnimator::AddListener(LookPart& part, bool movingOnly) {
    const Listener l{&part, &part.GetObject(), movingOnly};
    if (!m_Spilled && m_Count < kInlineListeners) {
        m_Inline[m_Count++] = l;
        return;
    }
    if (!m_Spilled) {
        m_Spill.assign(m_Inline.begin(), m_Inline.begin() + static_cast<std::ptrdiff_t>(m_Count));
        m_Spilled = true;
    }
    m_Spill.push_back(l);
    m_Count = m_Spill.size();
}

void GuyAnimator::RemoveListener(const LookPart& part) {
    Listener* listeners = Listeners();
    for (size_t i = 0; i < m_Count; ++i)
        if (listeners[i].part == &part) listeners[i].part = nullptr;
    if (m_Ticking)
        m_LeftDuringTick = true;
    else
        DropLeft();
}

void GuyAnimator::DropLeft() {
    if (m_Spilled) {
        std::erase_if(m_Spill, [](const Listener& l) { return l.part == nullptr; });
        m_Count = m_Spill.size();
        return;
    }
    size_t kept = 0;
    for (size_t i = 0; i < m_Count; ++i)
        if (m_Inline[i].part) m_Inline[kept++] = m_Inline[i];
    for (size_t i = kept; i < m_Count; ++i)
        m_Inline[i] = {};
    m_Count = kept;
}

void GuyAnimator::UpdateAnimation() {
    if (m_Count == 0) return;
    if (!m_Time) m_Time = &GetEngine().GetTime();
    const float t = static_cast<float>(m_Time->TimeSinceStart()) - m_Delay;
    const bool moving = !(m_Magnitude <= 0.01f);
    // Parts that join during the tick wait for the next one.
    const size_t count = m_Count;
    // The parts sit apart in memory: ask for all of them at once rather than wait on each in turn.
    const Listener* ahead = Listeners();
    for (size_t i = 0; i < count; ++i) {
        const char* transform = reinterpret_cast<const char*>(&ahead[i].object->GetTransform());
        __builtin_prefetch(ahead[i].part);
        __builtin_prefetch(ahead[i].object);
        __builtin_prefetch(transform);
        __builtin_prefetch(transform + 64);
    }
    m_Ticking = true;
    for (size_t i = 0; i < count; ++i) {
        // Read afresh each time: a part joining during the tick may move the list to the heap.
        const Listener l = Listeners()[i];
        if (l.part && (moving || !l.movingOnly)) l.part->OnClock(t);
    }
    m_Ticking = false;
    if (m_LeftDuringTick) {
        m_LeftDuringTick = false;
        DropLeft();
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
