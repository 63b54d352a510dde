/*
 * Samples a curve through keyframes sorted by time. The constructor sorts them and AddKey inserts
 * in place, which Evaluate's binary search depends on. Evaluate first folds the time into the key
 * range with Wrap, then blends the two surrounding keys as a cubic Hermite spline.
 */
#include "platform/tween/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace platform::tween {
namespace {
bool ByTime(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}
} // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys)
    : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : m_Keys(std::move(keys)) {
    std::stable_sort(m_Keys.begin(), m_Keys.end(), ByTime);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Tangents are value per unit of time; equal times get slope 0 instead of a division by zero.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
    return AnimationCurve{{t0, v0, 0, slope}, {t1, v1, slope, 0}};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve{{t0, v0, 0, 0}, {t1, v1, 0, 0}};
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve{{t0, value, 0, 0}, {t1, value, 0, 0}};
}

int AnimationCurve::AddKey(Keyframe key) {
    // A new key goes after those with the same time, matching the stable sort in the constructor.
    auto index = std::upper_bound(m_Keys.begin(), m_Keys.end(), key, ByTime) - m_Keys.begin();
    m_Keys.insert(m_Keys.begin() + index, key);
    return static_cast<int>(index);
}

void AnimationCurve::RemoveKey(int index) {
    if (index >= 0 && static_cast<size_t>(index) < m_Keys.size()) m_Keys.erase(m_Keys.begin() + index);
}

float AnimationCurve::Wrap(float time) const {
    float start = StartTime(), end = EndTime(), span = end - start;
    if (span <= 0) return start;
    WrapMode mode;
    if (time < start)
        mode = m_PreWrap;
    else if (time > end)
        mode = m_PostWrap;
    else
        return time;
    switch (mode) {
    case WrapMode::Clamp:
        return std::clamp(time, start, end);
    case WrapMode::Loop: {
        // fmod keeps the sign of its input. With keys from 0 to 2, time -0.5 gives -0.5, which is
        // shifted to 1.5.
        float u = std::fmod(time - start, span);
        return start + (u < 0 ? u + span : u);
    }
    case WrapMode::PingPong: {
        // One period is there and back. With keys from 0 to 2, time 2.5 folds to 4 - 2.5 = 1.5.
        float u = std::fmod(time - start, 2 * span);
        if (u < 0) u += 2 * span;
        return start + (u <= span ? u : 2 * span - u);
    }
    }
    return time;
}

float AnimationCurve::Evaluate(float time) const {
    if (m_Keys.empty()) return 0;
    if (m_Keys.size() == 1) return m_Keys.front().value;
    float t = Wrap(time);
    if (t <= m_Keys.front().time) return m_Keys.front().value;
    if (t >= m_Keys.back().time) return m_Keys.back().value;

    // For t strictly between the first and last key times, this finds the first later key, so next
    // - 1 exists.
    auto next = std::upper_bound(m_Keys.begin(), m_Keys.end(), Keyframe{t, 0, 0, 0}, ByTime);
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    float dt = k1.time - k0.time;
    if (dt <= 0) return k1.value;
    // An infinite tangent makes a step: the left value holds until the next key.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;

    float s = (t - k0.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    // The tangents are scaled by dt because s runs from 0 to 1. EaseInOut(0, 0, 1, 1) at 0.25
    // gives h01 = 0.15625.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

} // namespace platform::tween
