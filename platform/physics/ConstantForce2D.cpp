/*
 * Registers a steady push and torque with the physics world while the component is enabled, and
 * passes later changes on to it. Awake finds the world and has to run before OnEnable, which
 * dereferences m_World. The setters refuse NaN and infinity and leave the old value in place; an
 * accepted value is stored first, because UpdateForce is handed the component itself.
 */
#include "platform/physics/ConstantForce2D.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace platform::physics {

void ConstantForce2D::Awake() {
    m_World = &GetEngine().Service<PhysicsWorld>();
}

void ConstantForce2D::OnEnable() {
    m_World->AddForce(*this);
}

void ConstantForce2D::OnDisable() {
    m_World->RemoveForce(*this);
}

bool ConstantForce2D::SetForce(Vec2 force) {
    if (!IsFinite(force)) {
        log::Errorf("ConstantForce2D on '{}': force ({}, {}) is not finite", GetObject().Path(), force.x,
                    force.y);
        return false;
    }
    // A unit sets the same force frame after frame: the world's copy already holds it (bit for
    // bit, so a signed zero still reaches it).
    if (std::bit_cast<uint32_t>(force.x) == std::bit_cast<uint32_t>(m_Force.x) &&
        std::bit_cast<uint32_t>(force.y) == std::bit_cast<uint32_t>(m_Force.y))
        return true;
    m_Force = force;
    // Before Awake there is no world yet: the value waits in the member until OnEnable hands the
    // component over. Afterwards m_World stays set, so this also runs while the component is
    // disabled.
    if (m_World) m_World->UpdateForce(*this);
    return true;
}

bool ConstantForce2D::SetRelativeForce(Vec2 force) {
    if (!IsFinite(force)) {
        log::Errorf("ConstantForce2D on '{}': relative force ({}, {}) is not finite", GetObject().Path(),
                    force.x, force.y);
        return false;
    }
    m_RelativeForce = force;
    if (m_World) m_World->UpdateForce(*this);
    return true;
}

bool ConstantForce2D::SetTorque(float torque) {
    if (!std::isfinite(torque)) {
        log::Errorf("ConstantForce2D on '{}': torque {} is not finite", GetObject().Path(), torque);
        return false;
    }
    m_Torque = torque;
    if (m_World) m_World->UpdateForce(*this);
    return true;
}

} // namespace platform::physics
