#pragma once
// The line through two finger points in unit-normal form (a·x + b·y + c = 0), used to orient
// the stroke outline a moving finger shows.
#include "platform/core/Math.h"

namespace Delvo {

struct TouchLineOverlapCheck {
    float a = 0;
    float b = 0;
    float c = 0;
    float angle = 0;    // degrees of the line's direction
    float dividend = 0; // |cos(±angle + 45°)| × 5/7

    TouchLineOverlapCheck() = default;
    // Two equal points give the zero line (every distance 0).
    TouchLineOverlapCheck(platform::Vec2 p1, platform::Vec2 p2);

    float GetDistance(platform::Vec2 p) const;
};

} // namespace Delvo
