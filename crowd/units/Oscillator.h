#pragma once
// A limb's swing: a triangle wave between -angle and +angle scaled by the unit's speed, on the
// unit's animation clock. Without a clock (or at Low quality in a big crowd) it swings on its
// own, a full sine swing per second.
#include "crowd/units/LookPart.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace Crowd {

class GuyAnimator;

class Oscillator final : public LookPart {
public:
    // Template values: amplitude in degrees and rotation axis.
    float angle = 30;
    platform::Vec3 axis{1, 0, 0};

    // The swing at clock time t of a clock of cycle `duration` moving at `speed`, or nothing
    // when the unit stands still (speed <= 0.01).
    static bool SwingAt(float t, float duration, float amplitude, float speed, float& value);

    bool FollowsClock() const { return m_Clock != nullptr; }

    void Rebind() override;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    // Acts only while the unit moves.
    void OnClock(float t) override;

private:
    void Unbind();

    // The wearer's clock: the look lets go of it (Rebind) before it leaves the unit, and pool
    // returns renew handles, so a plain pointer is the stable link.
    GuyAnimator* m_Clock = nullptr;
    float m_Duration = 1;
    float m_Rate = 1;
    float m_SinAngle = 0;
};

} // namespace Crowd
