#pragma once
// A bull that walks up its own up direction, pushing what it meets: it waits one physics step
// in each of loading and idle, then keeps adding force whenever it has slowed down.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace platform::physics {
class Rigidbody2D;
}

class BullScript final : public platform::Component {
public:
    enum class BullState { loading = 0, idle = 1, walking = 2, sleeping = 3 };
    static constexpr float kWalkSpeed = 1.2f;
    static constexpr float kWalkForce = 105.0f;

    BullState state = BullState::loading;
    platform::Handle<platform::physics::Rigidbody2D> rbody;
    platform::Vec3 walkDir{0, 1, 0};

    void Awake() override;
    void FixedUpdate() override;
};
