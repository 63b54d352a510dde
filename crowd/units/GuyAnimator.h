#pragma once
// A unit's animation clock and body sampler: the unit samples its body every physics step and
// raises the clock after all per-frame handlers; limbs and looks listen to the clock.
#include "framework/util/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace platform::physics {
class Rigidbody2D;
}

namespace Crowd {

class GuyAnimator final : public platform::Component {
public:
    float animationsMaxDelay = 0.3f;
    float animationsDuration = 0.4f;
    Qor::Event<float> OnAnimationUpdate;

    platform::Vec2 Velocity() const { return m_Velocity; }
    float VelocityMagnitude() const { return m_Magnitude; }
    float VelocitySqrMagnitude() const { return m_SqrMagnitude; }
    // Squared 3D distance moved since the previous sample.
    float DeltaPos() const { return m_DeltaPos; }
    float Duration() const { return animationsDuration; }

    void Awake() override;
    void UpdateAnimation();
    void UpdateRigidbodyInfo();
    // Large knights and heroes report half their velocity and a quarter of its length.
    void UpdateRigidbodyInfoForLargeKnight();
    // Forgets motion from an earlier life.
    void ResetSamples();

private:
    void Sample(float velocityScale, bool large);

    platform::Handle<platform::physics::Rigidbody2D> m_Body;
    platform::Vec2 m_Velocity;
    float m_Magnitude = 0;
    float m_SqrMagnitude = 0;
    float m_DeltaPos = 0;
    float m_Delay = 0;
    platform::Vec3 m_PreviousPos;
};

} // namespace Crowd
