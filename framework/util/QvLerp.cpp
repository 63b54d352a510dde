/*
 * Easing curves that carry a float or a Vec3 from a to b as t runs from 0 to d. Each scales t by
 * d, or by half of d for the two-sided curves, shapes the result and applies it to the change b -
 * a. Only LinearTween clamps t; the others take it as given, so callers keep it within 0 to d, and
 * d must not be zero. The bounce curves share Bounce, and the elastic ones take amplitude, phase
 * and period from a shape helper.
 */
#include "framework/util/QvLerp.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kPi = 3.1415927f;

// Four parabolas of equal steepness (7.5625 is 2.75 squared). The first climbs to 1; the others
// dip to 0.75, 0.9375 and 0.984375 and return to 1. For u = 0.5 the second applies: u becomes
// about -0.045, giving 0.0156 + 0.75 = 0.7656.
float Bounce(float u) {
    if (u < 1 / 2.75f) return 7.5625f * u * u;
    if (u < 2 / 2.75f) {
        u -= 1.5f / 2.75f;
        return 7.5625f * u * u + 0.75f;
    }
    if (u < 2.5f / 2.75f) {
        u -= 2.25f / 2.75f;
        return 7.5625f * u * u + 0.9375f;
    }
    u -= 2.625f / 2.75f;
    return 7.5625f * u * u + 0.984375f;
}

// The elastic curves' shared parts: amplitude A and phase s for a change c.
struct Elastic {
    float amplitude;
    float phase;
    float period;
};
// A period of -1 asks for the default share of d. A change larger than m uses itself as amplitude
// with a quarter-period phase; otherwise m is the amplitude and the arcsine sets the phase. With c
// = 5, m = 10, p = -1, d = 1 and share 0.3, the period is 0.3 and the phase 0.3 / 12 = 0.025. Both
// branches agree at c = m.
Elastic ElasticShape(float c, float m, float p, float d, float defaultPeriod) {
    float p2 = p == -1 ? d * defaultPeriod : p;
    if (std::abs(c) > m) return {c, p2 / 4, p2};
    return {m, p2 / (2 * kPi) * std::asin(c / m), p2};
}
} // namespace

float QvLerp::LinearTween(float a, float b, float t, float d) {
    return a + (b - a) * std::clamp(t, 0.0f, d) / d;
}
float QvLerp::EaseInQuad(float a, float b, float t, float d) {
    float u = t / d;
    return a + (b - a) * u * u;
}
float QvLerp::EaseOutQuad(float a, float b, float t, float d) {
    float u = t / d;
    // u * (u - 2) runs from 0 to -1, hence the subtraction; at half time it is -0.75, three
    // quarters of the way.
    return a - (b - a) * u * (u - 2);
}
float QvLerp::EaseInOutQuad(float a, float b, float t, float d) {
    // v runs from 0 to 2, one unit per half. Both halves give a + c / 2 at v = 1, so the curve has
    // no jump there.
    float c = b - a, v = t / (d / 2);
    if (v < 1) return a + c / 2 * v * v;
    float w = v - 1;
    return a - c / 2 * (w * (w - 2) - 1);
}
float QvLerp::EaseInOut(float a, float b, float t, float d) {
    return EaseInOutQuad(a, b, t, d);
}
float QvLerp::EaseInCubic(float a, float b, float t, float d) {
    float u = t / d;
    return a + (b - a) * u * u * u;
}
float QvLerp::EaseOutCubic(float a, float b, float t, float d) {
    // w runs from -1 to 0, so the curve slows into b: at half time -0.125 + 1 = 0.875 of the
    // change.
    float w = t / d - 1;
    return a + (b - a) * (w * w * w + 1);
}
float QvLerp::EaseInOutCubic(float a, float b, float t, float d) {
    float c = b - a, v = t / (d / 2);
    if (v < 1) return a + c / 2 * v * v * v;
    float w = v - 2;
    return a + c / 2 * (w * w * w + 2);
}
float QvLerp::EaseInQuart(float a, float b, float t, float d) {
    float u = t / d;
    return a + (b - a) * u * u * u * u;
}
float QvLerp::EaseOutQuart(float a, float b, float t, float d) {
    float w = t / d - 1;
    // An even power loses the sign of w, so the term runs from 0 to -1 and is subtracted, where
    // the cubic and quintic forms add.
    return a - (b - a) * (w * w * w * w - 1);
}
float QvLerp::EaseInOutQuart(float a, float b, float t, float d) {
    float c = b - a, v = t / (d / 2);
    if (v < 1) return a + c / 2 * v * v * v * v;
    float w = v - 2;
    return a - c / 2 * (w * w * w * w - 2);
}
float QvLerp::EaseInQuint(float a, float b, float t, float d) {
    float u = t / d;
    return a + (b - a) * u * u * u * u * u;
}
float QvLerp::EaseOutQuint(float a, float b, float t, float d) {
    float w = t / d - 1;
    return a + (b - a) * (w * w * w * w * w + 1);
}
float QvLerp::EaseInOutQuint(float a, float b, float t, float d) {
    float c = b - a, v = t / (d / 2);
    if (v < 1) return a + c / 2 * v * v * v * v * v;
    float w = v - 2;
    return a + c / 2 * (w * w * w * w * w + 2);
}
float QvLerp::EaseInSine(float a, float b, float t, float d) {
    float c = b - a;
    return a + c - c * std::cos(t / d * (kPi / 2));
}
float QvLerp::EaseOutSine(float a, float b, float t, float d) {
    return a + (b - a) * std::sin(t / d * (kPi / 2));
}
float QvLerp::EaseInOutSine(float a, float b, float t, float d) {
    // The cosine falls from 1 to -1 over half a turn, so the bracket runs from 0 to -2 and the
    // halved change makes up for it.
    return a - (b - a) / 2 * (std::cos(kPi * t / d) - 1);
}
float QvLerp::EaseInExpo(float a, float b, float t, float d) {
    // At t = 0 the power is 2^-10, so the curve starts 1/1024 of the change past a; it ends
    // exactly on b. EaseOutExpo mirrors this and stops 1/1024 short of b.
    return a + (b - a) * std::pow(2.0f, 10 * (t / d - 1));
}
float QvLerp::EaseOutExpo(float a, float b, float t, float d) {
    return a + (b - a) * (1 - std::pow(2.0f, -10 * t / d));
}
float QvLerp::EaseInOutExpo(float a, float b, float t, float d) {
    float c = b - a, v = t / (d / 2);
    if (v < 1) return a + c / 2 * std::pow(2.0f, 10 * (v - 1));
    return a + c / 2 * (2 - std::pow(2.0f, -10 * (v - 1)));
}
float QvLerp::EaseInCirc(float a, float b, float t, float d) {
    float u = t / d;
    // A t beyond d makes the root's argument negative and the result NaN, so t must not overshoot
    // here.
    return a - (b - a) * (std::sqrt(1 - u * u) - 1);
}
float QvLerp::EaseOutCirc(float a, float b, float t, float d) {
    float w = t / d - 1;
    return a + (b - a) * std::sqrt(1 - w * w);
}
float QvLerp::EaseInOutCirc(float a, float b, float t, float d) {
    float c = b - a, v = t / (d / 2);
    if (v < 1) return a - c / 2 * (std::sqrt(1 - v * v) - 1);
    float w = v - 2;
    return a + c / 2 * (std::sqrt(1 - w * w) + 1);
}
float QvLerp::EaseOutBounce(float a, float b, float t, float d) {
    return a + (b - a) * Bounce(t / d);
}
float QvLerp::EaseInBounce(float a, float b, float t, float d) {
    float c = b - a;
    // The out-bounce run backwards in time and taken off the end value, so the small bounces come
    // first.
    return a + c - EaseOutBounce(0, c, d - t, d);
}
float QvLerp::EaseInOutBounce(float a, float b, float t, float d) {
    float c = b - a;
    // Each half is a full bounce at double speed and half height; the second is raised by c / 2.
    // With d = 2, t = 1.5 samples the out-bounce at 1.
    if (t < d / 2) return a + 0.5f * EaseInBounce(0, c, 2 * t, d);
    return a + 0.5f * EaseOutBounce(0, c, 2 * t - d, d) + c / 2;
}

// s sets how far the curve first pulls back behind a; 0 gives the plain cubic. With s = 1 and u =
// 0.25 the factor is 0.0625 * -0.5 = -0.03125. Note that s comes before d in the arguments.
float QvLerp::EaseInBack(float a, float b, float t, float s, float d) {
    float u = t / d;
    return a + (b - a) * u * u * ((s + 1) * u - s);
}
float QvLerp::EaseOutBack(float a, float b, float t, float s, float d) {
    float w = t / d - 1;
    // The mirror of EaseInBack: with a positive s it passes b and then settles back onto it.
    return a + (b - a) * (w * w * ((s + 1) * w + s) + 1);
}
float QvLerp::EaseInOutBack(float a, float b, float t, float s, float d) {
    // s is enlarged for the two-sided form, so the same s does not give the same pull as in the
    // one-way curves.
    float c = b - a, v = t / (d / 2), s2 = s * 1.525f;
    if (v < 1) return a + c / 2 * v * v * ((s2 + 1) * v - s2);
    float w = v - 2;
    return a + c / 2 * (w * w * ((s2 + 1) * w + s2) + 2);
}
QvLerp::Vec3 QvLerp::EaseInBack(Vec3 a, Vec3 b, float t, float s, float d) {
    // Each axis eases alone, so its overshoot is in proportion to its own change.
    return {EaseInBack(a.x, b.x, t, s, d), EaseInBack(a.y, b.y, t, s, d), EaseInBack(a.z, b.z, t, s, d)};
}
QvLerp::Vec3 QvLerp::EaseOutBack(Vec3 a, Vec3 b, float t, float s, float d) {
    return {EaseOutBack(a.x, b.x, t, s, d), EaseOutBack(a.y, b.y, t, s, d), EaseOutBack(a.z, b.z, t, s, d)};
}
QvLerp::Vec3 QvLerp::EaseInOutBack(Vec3 a, Vec3 b, float t, float s, float d) {
    return {EaseInOutBack(a.x, b.x, t, s, d), EaseInOutBack(a.y, b.y, t, s, d),
            EaseInOutBack(a.z, b.z, t, s, d)};
}

float QvLerp::EaseInElastic(float a, float b, float t, float m, float p, float d) {
    float c = b - a, u = t / d;
    // The ends are returned directly because the wave still has 1/1024 of its height at t = 0. At
    // w = 0 the phase makes amplitude times sine equal -c, so the curve runs into b.
    if (t == 0) return a;
    if (u == 1) return a + c;
    Elastic e = ElasticShape(c, m, p, d, 0.3f);
    float w = u - 1;
    return a - e.amplitude * std::pow(2.0f, 10 * w) * std::sin((w * d - e.phase) * (2 * kPi) / e.period);
}
float QvLerp::EaseOutElastic(float a, float b, float t, float m, float p, float d) {
    float c = b - a, u = t / d;
    if (t == 0) return a;
    if (u == 1) return a + c;
    Elastic e = ElasticShape(c, m, p, d, 0.3f);
    return a + c + e.amplitude * std::pow(2.0f, -10 * u) * std::sin((u * d - e.phase) * (2 * kPi) / e.period);
}
float QvLerp::EaseInOutElastic(float a, float b, float t, float m, float p, float d) {
    float c = b - a, v = t / (d / 2);
    if (t == 0) return a;
    if (v == 2) return a + c;
    Elastic e = ElasticShape(c, m, p, d, 0.45f);
    // The wave swells until w = 0 and fades after it; there both forms give a + c / 2, so the
    // halves meet.
    float w = v - 1;
    float wave = std::sin((w * d - e.phase) * (2 * kPi) / e.period);
    if (v < 1) return a - 0.5f * e.amplitude * std::pow(2.0f, 10 * w) * wave;
    return a + c + 0.5f * e.amplitude * std::pow(2.0f, -10 * w) * wave;
}

namespace {
// Vector elastic forms work on the length of the change; the factors are the float form's.
struct VecElastic {
    platform::Vec3 amplitude;
    float phase;
    float period;
};
VecElastic VecShape(platform::Vec3 c, float m, float p, float d, float defaultPeriod) {
    float p2 = p == -1 ? d * defaultPeriod : p;
    float len = c.Length();
    // A near-zero change has no usable direction; the zero vector avoids dividing by its length.
    platform::Vec3 unit = len <= 0.00001f ? platform::Vec3{} : c / len;
    if (len > std::abs(m)) return {c, p2 / 4, p2};
    // The change (3, 4, 0) has length 5; with m = 10 the amplitude is (6, 8, 0) and the phase uses
    // asin(0.5).
    return {unit * m, p2 / (2 * kPi) * std::asin(len / m), p2};
}
} // namespace

QvLerp::Vec3 QvLerp::EaseInElastic(Vec3 a, Vec3 b, float t, float m, float p, float d) {
    Vec3 c = b - a;
    float u = t / d;
    if (t == 0) return a;
    if (u == 1) return a + c;
    VecElastic e = VecShape(c, m, p, d, 0.3f);
    float w = u - 1;
    // One wave scales the whole vector, so the motion swings along the line through a and b
    // instead of each axis ringing separately.
    return a - e.amplitude * (std::pow(2.0f, 10 * w) * std::sin((w * d - e.phase) * (2 * kPi) / e.period));
}
QvLerp::Vec3 QvLerp::EaseOutElastic(Vec3 a, Vec3 b, float t, float m, float p, float d) {
    Vec3 c = b - a;
    float u = t / d;
    if (t == 0) return a;
    if (u == 1) return a + c;
    VecElastic e = VecShape(c, m, p, d, 0.3f);
    return a + c +
           e.amplitude * (std::pow(2.0f, -10 * u) * std::sin((u * d - e.phase) * (2 * kPi) / e.period));
}
QvLerp::Vec3 QvLerp::EaseInOutElastic(Vec3 a, Vec3 b, float t, float m, float p, float d) {
    Vec3 c = b - a;
    float v = t / (d / 2);
    if (t == 0) return a;
    if (v == 2) return a + c;
    VecElastic e = VecShape(c, m, p, d, 0.45f);
    float w = v - 1;
    float wave = std::sin((w * d - e.phase) * (2 * kPi) / e.period);
    if (v < 1) return a - e.amplitude * (0.5f * std::pow(2.0f, 10 * w) * wave);
    return a + c + e.amplitude * (0.5f * std::pow(2.0f, -10 * w) * wave);
}
