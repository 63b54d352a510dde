/*
 * Turns two finger points into a unit-normal line, its direction in degrees and a factor taken
 * from that angle, and measures distances to the line.
 */
#include "level/terrain/TouchLineOverlapCheck.h"

#include <cmath>
#include <numbers>

namespace Delvo {

TouchLineOverlapCheck::TouchLineOverlapCheck(platform::Vec2 p1, platform::Vec2 p2) {
    const platform::Vec2 d = p2 - p1;
    const float length = d.Length();
    if (length <= 0) return;
    a = -d.y / length;
    b = d.x / length;
    c = -(a * p1.x + b * p1.y);
    constexpr float kToDegrees = 180.0f / std::numbers::pi_v<float>;
    // Since -a is dy / length, this is the stroke's direction: (0,0) to (3,4) gives a -0.8, b 0.6
    // and about 53 degrees.
    angle = std::atan2(-a, b) * kToDegrees;
    // A horizontal stroke (dy 0) divides to ±infinity; its sign still picks the side.
    const bool negativeSlope = d.y != 0 ? d.x / d.y < 0 : std::signbit(d.x) != std::signbit(d.y);
    const float turned = (negativeSlope ? angle : -angle) + 45.0f;
    dividend = std::fabs(std::cos(turned / kToDegrees) * 5.0f / 7.0f);
}

float TouchLineOverlapCheck::GetDistance(platform::Vec2 p) const {
    return std::fabs(c + a * p.x + b * p.y);
}

} // namespace Delvo
