#pragma once
// Turning a body about a pivot. Bodies here are 2D (they turn about z only), so the turn of the
// body keeps its z angle and the object carries the full rotation.
#include "platform/core/Math.h"

namespace platform::physics {
class Rigidbody2D;
}

class RigidbodyExtensions {
public:
    static void RotateAround(platform::physics::Rigidbody2D& body, platform::Vec3 pivot,
                             platform::Quat rotation);
};
