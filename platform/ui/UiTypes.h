#pragma once
// Small value types shared by the canvas components.
#include "platform/core/Math.h"

#include <cstdint>

namespace platform::ui {

// Where content sits inside a box: text in its rect, children in a layout group.
enum class TextAnchor : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// 0 at the left edge, 1 at the right.
inline float HorizontalFraction(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
// 0 at the top edge, 1 at the bottom.
inline float VerticalFractionFromTop(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
    float Horizontal() const { return left + right; }
    float Vertical() const { return top + bottom; }
};

inline float& AxisRef(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
inline float AxisOf(Vec2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

inline Color MultiplyColor(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

} // namespace platform::ui
