#pragma once
// Spins its object at a constant rate about one world axis.
#include "platform/core/Component.h"

namespace LudrekVantorel::Commons::Miscellaneous {

enum class Axis { x = 0, y = 1, z = 2 };

class AutoRotator : public platform::Component {
public:
    AutoRotator() = default;
    AutoRotator(float degreesPerSecond, Axis axis) : _rotationSpeed(degreesPerSecond), _axis(axis) {}

    void Update() override;
    // This frame's turn about `axis`: zero for the axes it does not spin about.
    float GetAngle(Axis axis) const;

    float _rotationSpeed = 0; // degrees per second
    Axis _axis = Axis::x;
};

} // namespace LudrekVantorel::Commons::Miscellaneous
