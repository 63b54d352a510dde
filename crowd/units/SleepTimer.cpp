#include "crowd/units/SleepTimer.h"

#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody2D.h"

namespace Crowd {

void SleepTimer::Awake() {
    m_Body = GetComponent<platform::physics::Rigidbody2D>();
    m_PreviousPos = CurrentPosition();
    m_Time = &GetEngine().GetTime();
}

float SleepTimer::DeltaTime() {
    if (!m_Time) m_Time = &GetEngine().GetTime();
    return m_Time->DeltaTime();
}

void SleepTimer::OnEnable() {
    m_PreviousPos = CurrentPosition();
    m_SecondPassed = 0;
    m_Sleeping = false;
}

platform::Vec3 SleepTimer::CurrentPosition() const {
    if (const platform::physics::Rigidbody2D* body = m_Body) {
        const platform::Vec2 p = body->Position();
        return {p.x, p.y, 0};
    }
    return GetTransform().Position();
}

void SleepTimer::Measure(float dt) {
    const platform::Vec3 position = CurrentPosition();
    // The distance moved is held against the squared minimum: with a minimum below 1 a body
    // must nearly stop to rest, so a slow crowd (and the camera riding it) stays awake.
    if ((position - m_PreviousPos).Length() > minSleepTravelDistance * minSleepTravelDistance) {
        m_Sleeping = false;
        m_SecondPassed = 0;
    } else {
        m_SecondPassed += dt;
        if (m_SecondPassed > sleepAfterSeconds) m_Sleeping = true;
    }
    m_PreviousPos = position;
}

void SleepTimer::Update() {
    if (mode == UpdateMode::Normal) Measure(DeltaTime());
}
void SleepTimer::FixedUpdate() {
    if (mode == UpdateMode::Fixed) Measure(DeltaTime());
}
void SleepTimer::LateUpdate() {
    if (mode == UpdateMode::Late) Measure(DeltaTime());
}

} // namespace Crowd
