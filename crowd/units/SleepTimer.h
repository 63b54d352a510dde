#pragma once
// Tells when a body has come to rest: Sleeping once it has moved no more than the minimum
// travel distance per measurement for longer than the sleep delay. The position is the 2D
// body's when there is one, else the node's.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace platform {
class Time;
}
namespace platform::physics {
class Rigidbody2D;
}

namespace Crowd {

class SleepTimer final : public platform::Component {
public:
    enum class UpdateMode { Normal = 0, Fixed = 1, Late = 2 };

    // Template values.
    UpdateMode mode = UpdateMode::Late;
    float minSleepTravelDistance = 0.05f;
    float sleepAfterSeconds = 1;

    bool Sleeping() const { return m_Sleeping; }
    // One measurement, as the chosen tick runs it.
    void Measure(float dt);

    void Awake() override;
    // A body coming back into play (a unit out of its pool) starts awake.
    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    platform::Vec3 CurrentPosition() const;
    float DeltaTime();

    // A sibling component: it lives as long as this one.
    const platform::physics::Rigidbody2D* m_Body = nullptr;
    // The engine's, which outlives every component: one fetch less per unit each frame.
    const platform::Time* m_Time = nullptr;
    platform::Vec3 m_PreviousPos;
    float m_SecondPassed = 0;
    bool m_Sleeping = false;
};

} // namespace Crowd
