#pragma once
// Spins its own node about a local axis at a steady rate: a loading ring, a glowing burst.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform::resources {
class FieldReader;
}

namespace Qor::UI {

class RotateOverTime final : public platform::Component {
public:
    platform::Vec3 Axis() const { return _axis; }
    void SetAxis(platform::Vec3 axis) { _axis = axis; }
    // Degrees per second.
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    bool UseUnscaledTime() const { return _useUnscaledTime; }
    void SetUseUnscaledTime(bool unscaled) { _useUnscaledTime = unscaled; }

    void Update() override;
    void ReadFields(platform::resources::FieldReader& fields);

private:
    platform::Vec3 _axis{0, 0, 1};
    float _speed = 1;
    bool _useUnscaledTime = false;
};

} // namespace Qor::UI
