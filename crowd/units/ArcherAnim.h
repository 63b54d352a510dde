#pragma once
// An archer's bow arm: Aim raises it to -30 degrees over 1.5 s, Shoot snaps it back to 0 with a
// bounce over 0.5 s; an aim asked for during a shot waits for the shot to end. The arm's pose
// is written on the unit's animation clock.
#include "crowd/units/LookPart.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

namespace Crowd {

class GuyAnimator;

class ArcherAnim final : public LookPart {
public:
    static constexpr float kAimAngle = -30;
    static constexpr float kAimSeconds = 1.5f;
    static constexpr float kShotSeconds = 0.5f;

    // Template value: the arm's rotation axis.
    platform::Vec3 axis{1, 0, 0};

    void Aim();
    void Shoot();

    float ArmAngle() const { return m_Angle; }
    bool Shooting() const { return m_Shooting; }
    bool AimQueued() const { return m_AimQueued; }
    int Shots() const { return m_Shots; }

    // A new wearer: the arm follows its clock and starts at rest.
    void Rebind() override;

    void Awake() override;
    void OnDestroy() override;
    void OnClock(float t) override;

private:
    void StopArm();
    void Unbind();
    platform::Routine AimRoutine();
    platform::Routine ShotRoutine();

    // The wearer's clock: the look lets go of it (Rebind) before it leaves the unit, and pool
    // returns renew handles, so a plain pointer is the stable link.
    GuyAnimator* m_Clock = nullptr;
    platform::RoutineHandle m_Routine;
    float m_Rate = 1;
    float m_Angle = 0;
    int m_Shots = 0;
    bool m_AimQueued = false;
    bool m_Shooting = false;
};

} // namespace Crowd
