/*
 * Supplies the blend function for each value type and the root segments from which
 * Interpolate::Between starts its chains. The roots are shared by the whole program, so building
 * chains of one type on two threads at once would race.
 */
#include "framework/commons/Interpolate.h"

namespace LudrekVantorel::Commons::Interpolation {
namespace {
using platform::Color;
using platform::Quat;
using platform::Vec2;
using platform::Vec3;
using platform::Vec4;

// Left unclamped so that an easing factor above 1 or below 0 really overshoots.
float LerpFloat(const float& a, const float& b, float t) {
    return a + (b - a) * t;
}
Vec2 LerpVec2(const Vec2& a, const Vec2& b, float t) {
    return a + (b - a) * t;
}
Vec3 LerpVec3(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * t;
}
Vec4 LerpVec4(const Vec4& a, const Vec4& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}
Quat LerpQuat(const Quat& a, const Quat& b, float t) {
    // Unclamped, along the shorter way, normalized.
    float sign = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < 0 ? -1.0f : 1.0f;
    Quat q{a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t, a.z + (sign * b.z - a.z) * t,
           a.w + (sign * b.w - a.w) * t};
    // A straight blend of two unit quaternions is shorter than unit length, so it is rescaled to
    // remain a rotation.
    return q.Normalized();
}
Color LerpColor(const Color& a, const Color& b, float t) {
    return Color::Lerp(a, b, t);
}
Color32 LerpColor32(const Color32& a, const Color32& b, float t) {
    auto ch = [t](uint8_t x, uint8_t y) {
        float v = static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * t;
        // Clamping comes first because converting an out-of-range float to uint8_t is undefined:
        // 200 to 250 at 1.2 gives 260, stored as 255. Fractions are truncated.
        return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f));
    };
    return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b), ch(a.a, b.a)};
}
} // namespace

Interpolate::RootSet::RootSet()
    : _float(&LerpFloat), _vector2(&LerpVec2), _vector3(&LerpVec3), _vector4(&LerpVec4),
      _quaternion(&LerpQuat), _color(&LerpColor), _color32(&LerpColor32) {}

Interpolate::RootSet& Interpolate::Roots() {
    static RootSet roots;
    return roots;
}

} // namespace LudrekVantorel::Commons::Interpolation
