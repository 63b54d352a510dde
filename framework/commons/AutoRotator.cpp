/*
 * Turns the object each frame by speed times frame time, so the rate does not depend on the frame
 * rate: 90 degrees per second over a 0.02 second frame gives 1.8 degrees.
 */
#include "framework/commons/AutoRotator.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

namespace LudrekVantorel::Commons::Miscellaneous {

namespace {
// Indexed by the enum's value, so the order must stay x, y, z.
constexpr platform::Vec3 kAxes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
}

float AutoRotator::GetAngle(Axis axis) const {
    return axis == _axis ? _rotationSpeed * GetEngine().GetTime().DeltaTime() : 0.0f;
}

void AutoRotator::Update() {
    platform::Transform& t = GetTransform();
    const platform::Quat turn = platform::Quat::AngleAxis(GetAngle(_axis), kAxes[static_cast<int>(_axis)]);
    t.SetRotation((turn * t.Rotation()).Normalized()); // a world-axis turn goes on the left
}

} // namespace LudrekVantorel::Commons::Miscellaneous
