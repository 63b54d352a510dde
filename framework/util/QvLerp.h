/*
 * Declares static easing functions that keep no state, and builds vector versions by easing every
 * component on its own with the same t and d. One macro declares a float function and defines an
 * inline Vec3 overload for each plain curve, and a second macro adds Color overloads for four of
 * them. The Back and Elastic curves need extra shape parameters, so they are declared by hand.
 */
#pragma once
// Easing formulas of the original game: (start a, end b, elapsed t, duration d) -> value.
// Only LinearTween clamps t; the rest extrapolate outside [0, d].
#include "platform/core/Math.h"

class QvLerp {
public:
    using Vec3 = platform::Vec3;
    using Color = platform::Color;

// The calls inside the Vec3 overload pass floats, so they resolve to the float overload and do not
// recurse. Only the float form needs a definition outside the class.
#define QV_LERP_FORMULA(Name)                                                                                \
    static float Name(float a, float b, float t, float d);                                                   \
    static Vec3 Name(Vec3 a, Vec3 b, float t, float d) {                                                     \
        return {Name(a.x, b.x, t, d), Name(a.y, b.y, t, d), Name(a.z, b.z, t, d)};                           \
    }
    QV_LERP_FORMULA(LinearTween)
    QV_LERP_FORMULA(EaseInQuad)
    QV_LERP_FORMULA(EaseOutQuad)
    QV_LERP_FORMULA(EaseInOutQuad)
    QV_LERP_FORMULA(EaseInOut)
    QV_LERP_FORMULA(EaseInCubic)
    QV_LERP_FORMULA(EaseOutCubic)
    QV_LERP_FORMULA(EaseInOutCubic)
    QV_LERP_FORMULA(EaseInQuart)
    QV_LERP_FORMULA(EaseOutQuart)
    QV_LERP_FORMULA(EaseInOutQuart)
    QV_LERP_FORMULA(EaseInQuint)
    QV_LERP_FORMULA(EaseOutQuint)
    QV_LERP_FORMULA(EaseInOutQuint)
    QV_LERP_FORMULA(EaseInSine)
    QV_LERP_FORMULA(EaseOutSine)
    QV_LERP_FORMULA(EaseInOutSine)
    QV_LERP_FORMULA(EaseInExpo)
    QV_LERP_FORMULA(EaseOutExpo)
    QV_LERP_FORMULA(EaseInOutExpo)
    QV_LERP_FORMULA(EaseInCirc)
    QV_LERP_FORMULA(EaseOutCirc)
    QV_LERP_FORMULA(EaseInOutCirc)
    QV_LERP_FORMULA(EaseOutBounce)
    QV_LERP_FORMULA(EaseInBounce)
    QV_LERP_FORMULA(EaseInOutBounce)
#undef QV_LERP_FORMULA

#define QV_LERP_COLOR(Name)                                                                                  \
    static Color Name(Color a, Color b, float t, float d) {                                                  \
        return {Name(a.r, b.r, t, d), Name(a.g, b.g, t, d), Name(a.b, b.b, t, d), Name(a.a, b.a, t, d)};     \
    }
    QV_LERP_COLOR(LinearTween)
    QV_LERP_COLOR(EaseInOut)
    QV_LERP_COLOR(EaseOutCubic)
    QV_LERP_COLOR(EaseInOutCubic)
#undef QV_LERP_COLOR

    // Overshoot s.
    static float EaseInBack(float a, float b, float t, float s, float d);
    // s sits between t and d, unlike the plain curves, where d follows t. All of these are floats,
    // so swapped arguments still compile.
    static float EaseOutBack(float a, float b, float t, float s, float d);
    static float EaseInOutBack(float a, float b, float t, float s, float d);
    // Unlike the macro-made Vec3 overloads, these have no inline body and need definitions of
    // their own.
    static Vec3 EaseInBack(Vec3 a, Vec3 b, float t, float s, float d);
    static Vec3 EaseOutBack(Vec3 a, Vec3 b, float t, float s, float d);
    static Vec3 EaseInOutBack(Vec3 a, Vec3 b, float t, float s, float d);

    // Amplitude m, period p (-1: a fraction of d).
    static float EaseInElastic(float a, float b, float t, float m, float p, float d);
    // m and p come before d, so the duration is always the last argument, as in the other curves.
    static float EaseOutElastic(float a, float b, float t, float m, float p, float d);
    static float EaseInOutElastic(float a, float b, float t, float m, float p, float d);
    static Vec3 EaseInElastic(Vec3 a, Vec3 b, float t, float m, float p, float d);
    static Vec3 EaseOutElastic(Vec3 a, Vec3 b, float t, float m, float p, float d);
    static Vec3 EaseInOutElastic(Vec3 a, Vec3 b, float t, float m, float p, float d);
};
