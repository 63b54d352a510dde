/*
 * Computes the bow arm's angle in routines and writes it to the transform separately, when the
 * unit's clock ticks. Aim and Shoot each replace the running routine, so at most one changes
 * m_Angle at a time. Rebind ties the arm to the GuyAnimator found above it and must run again when
 * the wearer changes.
 */
#include "crowd/units/ArcherAnim.h"

#include "crowd/units/AnimationQuality.h"
#include "crowd/units/GuyAnimator.h"
#include "framework/util/QvLerp.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

#include <algorithm>

namespace Crowd {

namespace {
float Now() {
    return static_cast<float>(platform::Engine::Get().GetTime().TimeSinceStart());
}
} // namespace

void ArcherAnim::Awake() {
    Rebind();
}

// Lets go of the old clock before looking for a new one, so the arm is never registered with two.
// Without a clock the arm stays in its rest pose; the shot count is kept.
void ArcherAnim::Rebind() {
    Unbind();
    StopArm();
    m_Angle = 0;
    m_Shooting = m_AimQueued = false;
    GetTransform().SetLocalRotation(AxisEuler(axis, m_Angle));
    m_Rate = QualityRate(AnimationSettings::current);
    const platform::Object* parent = GetObject().Parent();
    GuyAnimator* clock = parent ? parent->GetComponentInParent<GuyAnimator>() : nullptr;
    if (!clock) return;
    m_Clock = clock;
    clock->AddListener(*this, false);
}

void ArcherAnim::Unbind() {
    if (m_Clock) m_Clock->RemoveListener(*this);
    m_Clock = nullptr;
}

void ArcherAnim::OnDestroy() {
    Unbind();
}

void ArcherAnim::StopArm() {
    if (m_Routine) StopRoutine(m_Routine);
    m_Routine = {};
}

void ArcherAnim::Aim() {
    if (m_Shooting) {
        m_AimQueued = true;
        return;
    }
    StopArm();
    m_Routine = StartRoutine(AimRoutine());
}

// Drops an aim queued earlier, and a shot during a shot starts over from the arm's present angle.
void ArcherAnim::Shoot() {
    m_AimQueued = false;
    m_Shooting = true;
    ++m_Shots;
    StopArm();
    m_Routine = StartRoutine(ShotRoutine());
}

void ArcherAnim::OnClock(float /*t*/) {
    // A skipped update loses nothing: the angle moves on by time in the routine, and the next
    // update that passes writes its latest value.
    if (!GetObject().ActiveInHierarchy() || !PassesQualityDraw(m_Rate)) return;
    GetTransform().SetLocalRotation(AxisEuler(axis, m_Angle));
}

platform::Routine ArcherAnim::AimRoutine() {
    // Starts from wherever the arm is, so an interrupted movement does not jump; the raise takes
    // the full time even when part of the way is done.
    const float from = m_Angle;
    const float start = Now();
    for (;;) {
        const float t = std::min(Now() - start, kAimSeconds);
        if (t >= kAimSeconds) break;
        m_Angle = QvLerp::EaseInOutCubic(from, kAimAngle, t, kAimSeconds);
        co_await platform::WaitForEndOfFrame{};
    }
    m_Angle = kAimAngle;
    m_Routine = {};
}

platform::Routine ArcherAnim::ShotRoutine() {
    const float from = m_Angle;
    const float start = Now();
    for (;;) {
        const float t = std::min(Now() - start, kShotSeconds);
        if (t >= kShotSeconds) break;
        m_Angle = QvLerp::EaseOutBounce(from, 0, t, kShotSeconds);
        co_await platform::WaitForEndOfFrame{};
    }
    m_Angle = 0;
    m_Shooting = false;
    // The handle is cleared before the queued aim starts, since clearing it afterwards would lose
    // the new routine.
    m_Routine = {};
    if (m_AimQueued) {
        m_AimQueued = false;
        m_Routine = StartRoutine(AimRoutine());
    }
}

} // namespace Crowd
