#pragma once
// Small types shared by tween handles and the tween engine: target keys, loop and rotate modes,
// and the four-float value every tweened type packs into.
#include "platform/core/Math.h"

#include <cstdint>

namespace platform::tween {

enum class LoopType : uint8_t {
    Restart,    // each loop starts again from the start value
    Yoyo,       // every other loop plays backwards
    Incremental // each loop starts where the last one ended
};

// Fast rotations treat incremental loops as restarts: spin with FastBeyond360.
enum class RotateMode : uint8_t {
    Fast,         // the shortest way to the target orientation
    FastBeyond360 // the euler angles themselves, so 0 to 360 is a full turn
};

// What a tween belongs to, for Kill and IsTweening: any pointer, or a number for tweens that
// have no object of their own.
class TargetKey {
public:
    constexpr TargetKey() = default;
    TargetKey(const void* pointer) // NOLINT(google-explicit-constructor): any pointer is a key
        : m_Bits(reinterpret_cast<uintptr_t>(pointer)), m_Kind(pointer ? Kind::Pointer : Kind::None) {}
    static constexpr TargetKey Id(uint64_t id) {
        TargetKey key;
        key.m_Bits = id;
        key.m_Kind = Kind::Id;
        return key;
    }
    explicit constexpr operator bool() const { return m_Kind != Kind::None; }
    constexpr bool operator==(const TargetKey&) const = default;

private:
    enum class Kind : uint8_t { None, Pointer, Id };
    uint64_t m_Bits = 0;
    Kind m_Kind = Kind::None;
};

// A float, Vec2, Vec3, Color or quaternion as up to four floats.
struct TweenValue {
    float v[4] = {0, 0, 0, 0};
};

template <class T> struct ValueTraits;

template <> struct ValueTraits<float> {
    static constexpr int kCount = 1;
    static void Pack(float x, TweenValue& out) { out.v[0] = x; }
    static float Unpack(const TweenValue& in) { return in.v[0]; }
};
template <> struct ValueTraits<Vec2> {
    static constexpr int kCount = 2;
    static void Pack(Vec2 x, TweenValue& out) { out = {{x.x, x.y, 0, 0}}; }
    static Vec2 Unpack(const TweenValue& in) { return {in.v[0], in.v[1]}; }
};
template <> struct ValueTraits<Vec3> {
    static constexpr int kCount = 3;
    static void Pack(Vec3 x, TweenValue& out) { out = {{x.x, x.y, x.z, 0}}; }
    static Vec3 Unpack(const TweenValue& in) { return {in.v[0], in.v[1], in.v[2]}; }
};
template <> struct ValueTraits<Color> {
    static constexpr int kCount = 4;
    static void Pack(Color x, TweenValue& out) { out = {{x.r, x.g, x.b, x.a}}; }
    static Color Unpack(const TweenValue& in) { return {in.v[0], in.v[1], in.v[2], in.v[3]}; }
};

} // namespace platform::tween
