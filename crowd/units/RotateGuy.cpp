/*
 * Poses a unit's model from clock ticks: a local z for the hop and a world rotation about z for
 * the facing. Rebind finds the clock and the unit, and OnClock then computes a goal angle that
 * TurnToward approaches at a limited rate. Without a clock nothing moves the model. Unbind has to
 * come before any new registration and before destruction.
 */
#include "crowd/units/RotateGuy.h"

#include "crowd/units/AnimationQuality.h"
#include "crowd/units/GuyAnimator.h"
#include "crowd/units/GuyController.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/physics/ConstantForce2D.h"
#include "shell/player/QvGameGlobals.h"

#include <algorithm>
#include <cmath>

namespace Crowd {

float RotateGuy::FacingAngle(platform::Vec2 d) {
    return std::atan2(-d.x, d.y) * platform::Rad2Deg;
}

float RotateGuy::HopAt(float t, float hopDuration, float speed, float height) {
    if (hopDuration <= 0) return 0;
    // The phase folds at 1, so z returns the way it came. With hopDuration 0.2, speed 1 and height
    // 0.15, both t = 0.1 and t = 0.3 give p = 0.5 and z = -0.0375.
    float p = std::fmod(t, 2 * hopDuration);
    if (p < 0) p += 2 * hopDuration;
    p /= hopDuration;
    if (p >= 1) p = 2 - p;
    return -std::min(1.0f, p * p) * std::clamp(speed, 0.0f, 1.0f) * height;
}

void RotateGuy::Awake() {
    Rebind();
}

void RotateGuy::Rebind() {
    Unbind();
    m_Rate = QualityRate(AnimationSettings::current);
    // Starts from the model's present angle, so the first turn does not jump.
    m_Angle = GetTransform().EulerAngles().z;
    if (AnimationSettings::current == AnimationQuality::Low &&
        LevelUnitCount() > AnimationSettings::kLowFacingUnitLimit)
        return;
    GuyAnimator* clock = GetComponentInParent<GuyAnimator>();
    if (!clock) return;
    m_Clock = clock;
    m_Guy = GetComponentInParent<GuyController>();
    m_HopDuration = clock->Duration() / 2;
    clock->AddListener(*this, !(m_Guy && m_Guy->isArcher));
}

void RotateGuy::Unbind() {
    if (m_Clock) m_Clock->RemoveListener(*this);
    m_Clock = nullptr;
    m_Guy = nullptr;
}

void RotateGuy::OnDestroy() {
    Unbind();
}

void RotateGuy::TurnToward(float goal, float maxDegrees) {
    // The remainder picks the short way round. From 170 to -170 the delta is 20, not -340; limited
    // to 9 it gives 179, and the next such step wraps to -172.
    float delta = std::remainder(goal - m_Angle, 360.0f);
    delta = std::clamp(delta, -maxDegrees, maxDegrees);
    m_Angle = std::remainder(m_Angle + delta, 360.0f);
    GetTransform().SetRotation(platform::Quat::AngleAxis(m_Angle, {0, 0, 1}));
}

void RotateGuy::OnClock(float t) {
    const GuyAnimator* clock = m_Clock;
    if (!clock || !GetObject().ActiveInHierarchy()) return;
    const float dt = GetEngine().GetTime().DeltaTime();
    const GuyController* guy = m_Guy;
    if (guy && guy->isArcher) {
        const platform::physics::ConstantForce2D* force = guy->Force();
        const platform::Vec2 f = force ? force->Force() : platform::Vec2{};
        // With no force the archer keeps its last facing.
        if (f.SqrLength() > 0) TurnToward(FacingAngle(f), QvGameGlobals::archerTurnSpeed * dt);
        return;
    }
    const float speed = clock->VelocityMagnitude();
    if (speed <= 0.01f || !PassesQualityDraw(m_Rate)) return;
    platform::Vec3 local = GetTransform().LocalPosition();
    local.z = HopAt(t, m_HopDuration, speed, hopHeight);
    GetTransform().SetLocalPosition(local);
    const float goal = clock->DeltaPos() < 1e-4f ? (restDir == RestDirection::Up ? 0.0f : 180.0f)
                                                 : FacingAngle(clock->Velocity());
    TurnToward(goal, maxRotDegreesPerSecond * dt);
}

} // namespace Crowd
