/*
 * Computes the easing curves in closed form and holds the table through which EasingUtility::Get
 * finds them. A curve turns value into a factor, near 0 at value 0 and near 1 at value 1, and
 * scales end minus start by it. The functions share no state, so a result depends on the arguments
 * alone. The table must list the functions in the order of Ease, because the enumerator is used as
 * the index. In-out forms other than the sine one double value and join two half-height curves at
 * the midpoint.
 */
#include "framework/commons/EasingUtility.h"

#include <algorithm>
#include <cmath>

namespace LudrekVantorel::Commons::Interpolation {
namespace {
constexpr float kPi = 3.14159265f;
// Only Linear and Spring clamp. The other curves use value as given, so callers must keep it in
// 0..1 or accept results beyond the end points.
float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
float Pow2(float e) {
    return std::pow(2.0f, e);
}
} // namespace

// clang-format off
const std::array<EasingUtility::Function, 32> EasingUtility::m_functions = {
    &Linear, &Spring, &EaseInQuad, &EaseOutQuad, &EaseInOutQuad, &EaseInCubic, &EaseOutCubic, &EaseInOutCubic,
    &EaseInQuart, &EaseOutQuart, &EaseInOutQuart, &EaseInQuint, &EaseOutQuint, &EaseInOutQuint, &EaseInSine,
    &EaseOutSine, &EaseInOutSine, &EaseInExpo, &EaseOutExpo, &EaseInOutExpo, &EaseInCirc, &EaseOutCirc,
    &EaseInOutCirc, &EaseInBounce, &EaseOutBounce, &EaseInOutBounce, &EaseInBack, &EaseOutBack, &EaseInOutBack,
    &EaseInElastic, &EaseOutElastic, &EaseInOutElastic};
// clang-format on

float EasingUtility::Linear(float s, float e, float v) {
    return s + (e - s) * Clamp01(v);
}
float EasingUtility::Spring(float s, float e, float v) {
    // The clamp also keeps 1 - u from going negative, where the fractional power below would be
    // NaN.
    float u = Clamp01(v);
    // The sine term fades out through the power of 1 - u, so u = 1 gives exactly 1 while earlier
    // values may overshoot it.
    u = (std::sin(u * kPi * (0.2f + 2.5f * u * u * u)) * std::pow(1 - u, 2.2f) + u) * (1 + 1.2f * (1 - u));
    return s + (e - s) * u;
}
float EasingUtility::EaseInQuad(float s, float e, float v) {
    return s + (e - s) * v * v;
}
float EasingUtility::EaseOutQuad(float s, float e, float v) {
    return s - (e - s) * v * (v - 2);
}
// At value 0.5, w is 1 and takes the second branch, where it becomes 0 and yields s + c / 2, the
// same point the first branch approaches.
float EasingUtility::EaseInOutQuad(float s, float e, float v) {
    float c = e - s, w = 2 * v;
    if (w < 1) return s + c / 2 * w * w;
    w -= 1;
    return s - c / 2 * (w * (w - 2) - 1);
}
float EasingUtility::EaseInCubic(float s, float e, float v) {
    return s + (e - s) * v * v * v;
}
// Shifting v to -1..0 makes the cube run from -1 to 0, so adding 1 gives a decelerating 0..1; v =
// 0.5 gives 0.875.
float EasingUtility::EaseOutCubic(float s, float e, float v) {
    v -= 1;
    return s + (e - s) * (v * v * v + 1);
}
float EasingUtility::EaseInOutCubic(float s, float e, float v) {
    float c = e - s, w = 2 * v;
    if (w < 1) return s + c / 2 * w * w * w;
    w -= 2;
    return s + c / 2 * (w * w * w + 2);
}
float EasingUtility::EaseInQuart(float s, float e, float v) {
    return s + (e - s) * v * v * v * v;
}
// An even power loses the sign of the shifted v, hence the subtraction here where the cubic and
// quintic forms add.
float EasingUtility::EaseOutQuart(float s, float e, float v) {
    v -= 1;
    return s - (e - s) * (v * v * v * v - 1);
}
float EasingUtility::EaseInOutQuart(float s, float e, float v) {
    float c = e - s, w = 2 * v;
    if (w < 1) return s + c / 2 * w * w * w * w;
    w -= 2;
    return s - c / 2 * (w * w * w * w - 2);
}
float EasingUtility::EaseInQuint(float s, float e, float v) {
    return s + (e - s) * v * v * v * v * v;
}
float EasingUtility::EaseOutQuint(float s, float e, float v) {
    v -= 1;
    return s + (e - s) * (v * v * v * v * v + 1);
}
float EasingUtility::EaseInOutQuint(float s, float e, float v) {
    float c = e - s, w = 2 * v;
    if (w < 1) return s + c / 2 * w * w * w * w * w;
    w -= 2;
    return s + c / 2 * (w * w * w * w * w + 2);
}
float EasingUtility::EaseInSine(float s, float e, float v) {
    float c = e - s;
    return s + c - c * std::cos(v * (kPi / 2));
}
float EasingUtility::EaseOutSine(float s, float e, float v) {
    return s + (e - s) * std::sin(v * (kPi / 2));
}
float EasingUtility::EaseInOutSine(float s, float e, float v) {
    return s - (e - s) / 2 * (std::cos(kPi * v) - 1);
}
// The factor at v = 0 is 2^-10, so the result starts 1/1024 of the range past s and meets the end
// exactly.
float EasingUtility::EaseInExpo(float s, float e, float v) {
    return s + (e - s) * Pow2(10 * (v - 1));
}
// Mirrors EaseInExpo: exact at v = 0, and 1/1024 of the range short of e at v = 1.
float EasingUtility::EaseOutExpo(float s, float e, float v) {
    return s + (e - s) * (1 - Pow2(-10 * v));
}
float EasingUtility::EaseInOutExpo(float s, float e, float v) {
    float c = e - s, w = 2 * v;
    if (w < 1) return s + c / 2 * Pow2(10 * (w - 1));
    return s + c / 2 * (2 - Pow2(-10 * (w - 1)));
}
// Needs v within -1..1, since the square root of a negative number is NaN.
float EasingUtility::EaseInCirc(float s, float e, float v) {
    return s - (e - s) * (std::sqrt(1 - v * v) - 1);
}
float EasingUtility::EaseOutCirc(float s, float e, float v) {
    v -= 1;
    return s + (e - s) * std::sqrt(1 - v * v);
}
float EasingUtility::EaseInOutCirc(float s, float e, float v) {
    float c = e - s, w = 2 * v;
    if (w < 1) return s - c / 2 * (std::sqrt(1 - w * w) - 1);
    w -= 2;
    return s + c / 2 * (std::sqrt(1 - w * w) + 1);
}
// Plays EaseOutBounce backwards from the far end. Passing 0 as start yields a plain distance, so s
// is added only once.
float EasingUtility::EaseInBounce(float s, float e, float v) {
    float c = e - s;
    return s + c - EaseOutBounce(0, c, 1 - v);
}
// Four parabolas of equal steepness, each touching 1 where it meets the next. With v = 0.5 the
// second applies: v becomes about -0.04545 and b is 0.015625 + 0.75 = 0.765625.
float EasingUtility::EaseOutBounce(float s, float e, float v) {
    float c = e - s, b;
    if (v < 1 / 2.75f) {
        b = 7.5625f * v * v;
    } else if (v < 2 / 2.75f) {
        v -= 1.5f / 2.75f;
        b = 7.5625f * v * v + 0.75f;
    } else if (v < 2.5f / 2.75f) {
        v -= 2.25f / 2.75f;
        b = 7.5625f * v * v + 0.9375f;
    } else {
        v -= 2.625f / 2.75f;
        b = 7.5625f * v * v + 0.984375f;
    }
    return s + c * b;
}
// Each half runs a full bounce over the whole range and halves the result; v = 0.25 gives s +
// 0.1171875 * c.
float EasingUtility::EaseInOutBounce(float s, float e, float v) {
    float c = e - s;
    if (v < 0.5f) return s + EaseInBounce(0, c, 2 * v) / 2;
    return s + c / 2 + EaseOutBounce(0, c, 2 * v - 1) / 2;
}
// The last factor is negative below about v = 0.63, so the curve first backs away from the target;
// v = 0.5 gives about -0.088 of the range.
float EasingUtility::EaseInBack(float s, float e, float v) {
    return s + (e - s) * v * v * (2.70158f * v - 1.70158f);
}
float EasingUtility::EaseOutBack(float s, float e, float v) {
    v -= 1;
    return s + (e - s) * (v * v * (2.70158f * v + 1.70158f) + 1);
}
float EasingUtility::EaseInOutBack(float s, float e, float v) {
    float c = e - s, w = 2 * v;
    if (w < 1) return s + c / 2 * w * w * (3.5949094f * w - 2.5949094f);
    w -= 2;
    return s + c / 2 * (w * w * (3.5949094f * w + 2.5949094f) + 2);
}
float EasingUtility::EaseInElastic(float s, float e, float v) {
    float c = e - s;
    // Exact end points are returned early because the formula would leave v = 0 off by about
    // 1/2048 of the range.
    if (v == 0) return s;
    if (v == 1) return s + c;
    return s - c * Pow2(10 * (v - 1)) * std::sin((v - 1 - 0.075f) * (2 * kPi) / 0.3f);
}
float EasingUtility::EaseOutElastic(float s, float e, float v) {
    float c = e - s;
    if (v == 0) return s;
    if (v == 1) return s + c;
    // The phase shift 0.075 is a quarter of the 0.3 period, so the sine starts at -1 and cancels c
    // near v = 0.
    return s + c + c * Pow2(-10 * v) * std::sin((v - 0.075f) * (2 * kPi) / 0.3f);
}
float EasingUtility::EaseInOutElastic(float s, float e, float v) {
    float c = e - s, w = 2 * v;
    if (v == 0) return s;
    // w == 2 is v == 1; both halves below equal s + c / 2 at w = 1, so the swing is continuous
    // there.
    if (w == 2) return s + c;
    if (w < 1) return s - c / 2 * Pow2(10 * (w - 1)) * std::sin((w - 1 - 0.075f) * (2 * kPi) / 0.3f);
    return s + c + c / 2 * Pow2(-10 * (w - 1)) * std::sin((w - 1 - 0.075f) * (2 * kPi) / 0.3f);
}

} // namespace LudrekVantorel::Commons::Interpolation
