#pragma once
// Turns a unit's model toward its motion with a small hop each step, on the unit's clock. An
// archer turns toward its force (where it aims) every frame, without hopping. A unit that has
// stopped turns back to its rest direction.
#include "crowd/units/LookPart.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace Crowd {

class GuyAnimator;
class GuyController;

class RotateGuy final : public LookPart {
public:
    enum class RestDirection { Up = 0, Down = 1 };

    // Template values.
    float hopHeight = 0.15f;
    float maxRotDegreesPerSecond = 540;
    RestDirection restDir = RestDirection::Up;

    // The z angle (degrees) that faces `direction`: 0 for up, positive toward negative x.
    static float FacingAngle(platform::Vec2 direction);
    // The hop's local z at clock time t (a negative z is toward the camera).
    static float HopAt(float t, float hopDuration, float speed, float height);

    float Angle() const { return m_Angle; }
    bool Idle() const { return m_Clock == nullptr; }

    void Rebind() override;

    void Awake() override;
    void OnDestroy() override;
    // An archer's acts every tick, any other only while the unit moves.
    void OnClock(float t) override;

private:
    void Unbind();
    void TurnToward(float goal, float maxDegrees);

    // The wearer and its clock: the look lets go of them (Rebind) before it leaves the unit,
    // and pool returns renew handles, so plain pointers are the stable link.
    GuyAnimator* m_Clock = nullptr;
    const GuyController* m_Guy = nullptr;
    float m_HopDuration = 0.2f;
    float m_Rate = 1;
    float m_Angle = 0;
};

} // namespace Crowd
