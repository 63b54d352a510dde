#pragma once
// A keyframed curve: cubic Hermite segments between keys, each key with its own in and out
// tangent (slope per unit of time). Outside the keys the wrap modes clamp, loop or ping-pong.
// An infinite tangent holds the segment's first value (a step).
#include <initializer_list>
#include <span>
#include <vector>

namespace platform::tween {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

enum class WrapMode { Clamp, Loop, PingPong };

class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // An S-curve from (t0, v0) to (t1, v1), flat at both ends.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);

    // 0 with no keys; the key's value with one.
    float Evaluate(float time) const;

    // Keeps the keys sorted by time; answers the new key's index.
    int AddKey(Keyframe key);
    void RemoveKey(int index);
    std::span<const Keyframe> Keys() const { return m_Keys; }
    size_t Length() const { return m_Keys.size(); }
    float StartTime() const { return m_Keys.empty() ? 0 : m_Keys.front().time; }
    float EndTime() const { return m_Keys.empty() ? 0 : m_Keys.back().time; }

    WrapMode PreWrapMode() const { return m_PreWrap; }
    WrapMode PostWrapMode() const { return m_PostWrap; }
    void SetPreWrapMode(WrapMode mode) { m_PreWrap = mode; }
    void SetPostWrapMode(WrapMode mode) { m_PostWrap = mode; }
    void SetWrapMode(WrapMode mode) { m_PreWrap = m_PostWrap = mode; }

private:
    float Wrap(float time) const;

    std::vector<Keyframe> m_Keys;
    WrapMode m_PreWrap = WrapMode::Clamp;
    WrapMode m_PostWrap = WrapMode::Clamp;
};

} // namespace platform::tween
