#pragma once
// A force applied to the object's Rigidbody2D before every step while this is enabled:
// disable it to stop pushing. `relativeForce` turns with the body.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <cstdint>

namespace platform::physics {

class PhysicsWorld;

class ConstantForce2D : public Component {
public:
    explicit ConstantForce2D(Vec2 force = {}) : m_Force(force) {}

    Vec2 Force() const { return m_Force; }
    bool SetForce(Vec2 force);
    Vec2 RelativeForce() const { return m_RelativeForce; }
    bool SetRelativeForce(Vec2 force);
    float Torque() const { return m_Torque; }
    bool SetTorque(float torque);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    PhysicsWorld* m_World = nullptr;
    Vec2 m_Force;
    Vec2 m_RelativeForce;
    float m_Torque = 0;
    int32_t m_Index = -1; // in the world's force list while enabled
};

} // namespace platform::physics
